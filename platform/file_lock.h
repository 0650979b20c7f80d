// An exclusive lock on a lock file, shared by every program that rewrites a
// group of files: the game's sessions on several nodes and the sysop's
// utility take it around each read-modify-write so that no rewrite is lost.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/errors.h"

namespace dv::platform {

// The lock stayed taken by another holder for the whole wait: run-time error
// 24 "Device Timeout", so a handler that knows nothing of locks still reports
// it, and one that does can tell it apart.
class LockBusy : public RuntimeError {
 public:
  explicit LockBusy(std::string file = {}) : RuntimeError(24, 0, std::move(file)) {}
};

// Holds the lock from construction until destruction (or release()).
class FileLock {
 public:
  // Takes the exclusive lock on `path` (the file is created empty when
  // missing), trying again every 50 ms of `clock` for at most `wait`. Throws
  // LockBusy when the wait runs out, RuntimeError(75) (61 on a full disk)
  // when the lock file cannot be opened.
  FileLock(const std::string& path, Clock& clock, std::chrono::milliseconds wait);
  ~FileLock() { release(); }
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Gives the lock up now; later calls do nothing.
  void release();

 private:
  int fd_ = -1;
};

}  // namespace dv::platform
