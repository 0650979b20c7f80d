// An exclusive lock on a lock file, shared by every program that rewrites a
// group of files: the game's sessions on several nodes and the sysop's
// utility take it around each read-modify-write so that no rewrite is lost.
// Files::lock() takes it; this is the holder's side.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/errors.h"

namespace dv::platform {

// The lock stayed taken by another holder for the whole wait: run-time error
// 24 "Device Timeout", so a handler that knows nothing of locks still reports
// it, and one that does can tell it apart.
class LockBusy : public RuntimeError {
 public:
  explicit LockBusy(std::string file = {})
      : RuntimeError(Error::kDeviceTimeout, 0, std::move(file)) {}
};

// Holds a lock from construction until destruction (or release()); moves
// hand it over. A default-constructed one holds nothing.
class FileLock {
 public:
  // What a Files implementation keeps while the lock is held; destroying it
  // gives the lock up.
  class Held {
   public:
    virtual ~Held() = default;
  };

  FileLock() = default;
  explicit FileLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}

  // Gives the lock up now; later calls do nothing.
  void release() { held_.reset(); }

 private:
  std::unique_ptr<Held> held_;
};

}  // namespace dv::platform
