// The real files: POSIX calls on the files of one game directory, held as a
// path. Replaces go through a temporary file in the same directory, flushed
// and renamed over the old one, then the directory flushed; rewrites in place
// reserve their room first; the lock is flock(2) on a descriptor of its own.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/posix/wait_hooks.h"

namespace dv::platform::posix {

class PosixFiles : public Files {
 public:
  // Relative paths are taken in `game_dir`; an empty one is the current
  // directory, the programs' default, where they name their files exactly as
  // spelt. Errors name a file as the program spelt it, without the directory.
  explicit PosixFiles(std::filesystem::path game_dir = {}) : dir_(std::move(game_dir)) {}

  const std::filesystem::path& game_dir() const { return dir_; }

  bool exists(const std::string& path) override;
  std::vector<std::string> names_in(const std::string& dir) override;
  FileResult read(const std::string& path, std::string& contents) override;
  FileResult read_at(const std::string& path, int64_t offset, size_t size,
                     std::string& out) override;
  void replace(const std::string& path, std::string_view contents) override;
  void move_over(const std::string& from, const std::string& to) override;
  FileResult append(const std::string& path, std::string_view bytes) override;
  FileResult remove(const std::string& path) override;
  void rewrite(const std::string& path, std::string_view contents) override;
  FileResult write_at(const std::string& path, int64_t offset,
                      std::string_view bytes) override;
  FileLock lock(const std::string& path, Clock& clock, std::chrono::milliseconds wait) override;
  void sweep_temporary_files(const std::string& dir) override;

  // Runs `hooks` (which must outlive the files; null for none) around a
  // lock() that has to wait for another holder.
  void around_lock_waits(const WaitHooks* hooks) { hooks_ = hooks; }

 private:
  // Where the system finds `path`: in the game directory unless absolute.
  std::string at(const std::string& path) const;
  // Where the system finds directory `dir` ("" the game directory itself).
  std::string directory(const std::string& dir) const;

  std::filesystem::path dir_;
  const WaitHooks* hooks_ = nullptr;
};

}  // namespace dv::platform::posix
