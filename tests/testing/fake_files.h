// The files in memory: a path's bytes, directories implied by the paths held
// (or made), every write recorded. Faults are flags: a size no file may grow
// past (a full disk), files that cannot be read, a lock another node holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace dv::testing {

class FakeFiles : public platform::Files {
 public:
  bool exists(const std::string& path) override;
  std::vector<std::string> names_in(const std::string& dir) override;
  platform::FileResult read(const std::string& path, std::string& contents) override;
  platform::FileResult read_at(const std::string& path, int64_t offset, size_t size,
                     std::string& out) override;
  void replace(const std::string& path, std::string_view contents) override;
  platform::FileResult append(const std::string& path, std::string_view bytes) override;
  platform::FileResult remove(const std::string& path) override;
  void move_over(const std::string& from, const std::string& to) override;
  void rewrite(const std::string& path, std::string_view contents) override;
  platform::FileResult write_at(const std::string& path, int64_t offset,
                      std::string_view bytes) override;
  platform::FileLock lock(const std::string& path, platform::Clock& clock,
                          std::chrono::milliseconds wait) override;
  void sweep_temporary_files(const std::string& dir) override;

  // The test's side: puts a file as the board or another node left it, reads
  // one back ("" when absent), makes a directory.
  void put(const std::string& path, std::string_view bytes) { files_[clean(path)] = bytes; }
  std::string get(const std::string& path) const;
  bool has(const std::string& path) const { return files_.count(clean(path)) != 0; }
  void make_directory(const std::string& path) { dirs_.insert(clean(path)); }

  // Faults.
  // No file may grow past this many bytes: a write that would is refused
  // with EFBIG ("Disk Full") and leaves the file as it was.
  size_t max_file_size = std::numeric_limits<size_t>::max();
  // Paths whose reads fail (EACCES), though the files exist.
  std::set<std::string> unreadable;
  // Another holder keeps every lock: lock() waits the whole bound on the
  // clock and throws LockBusy.
  bool lock_busy = false;

  // What happened, in order: "replace NAME", "append NAME", "remove NAME", "move FROM TO",
  // "rewrite NAME", "write NAME" (in place at an offset), "lock NAME",
  // "sweep DIR".
  std::vector<std::string> log;
  // The paths written or removed while no lock of these files was held.
  std::vector<std::string> unlocked_writes;

 private:
  // `path` without a leading "./" and with "/" for "\".
  static std::string clean(const std::string& path);
  bool is_directory(const std::string& path) const;
  // Logs the write `what` of `path`, and notes it when no lock is held.
  void note(const char* what, const std::string& path);
  // The errno a write leaving a file `size` bytes long meets; 0 for none.
  int write_fault(size_t size) const;
  // The whole of `path` becomes `contents`, or the fault throws as the real
  // files would (the file then as it was).
  void write_whole(const std::string& path, std::string_view contents);

  std::map<std::string, std::string> files_;
  std::set<std::string> dirs_;
  std::shared_ptr<int> held_ = std::make_shared<int>(0);
};

}  // namespace dv::testing
