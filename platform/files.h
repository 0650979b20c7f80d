// The files a program reads and writes, as one seam: the real ones are
// posix::PosixFiles, the tests' an in-memory fake. Paths use "/" and name
// files as the program spells them; a relative one is taken in the game
// directory the implementation holds.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/file_lock.h"

namespace dv::platform {

// What an operation on a file came to: done, or failed with the system's
// reason (an errno value), which a caller takes from here and never from
// errno after the call.
class FileResult {
 public:
  FileResult() = default;  // done
  // A failure for `reason`; a reason of 0 counts as EIO, so that a failure
  // always has one.
  static FileResult failed(int reason) { return FileResult(reason != 0 ? reason : kIoError); }
  bool ok() const { return reason_ == 0; }
  explicit operator bool() const { return ok(); }
  // The system's reason of a failure; 0 when done.
  int reason() const { return reason_; }

 private:
  static constexpr int kIoError = 5;  // EIO
  explicit FileResult(int reason) : reason_(reason) {}
  int reason_ = 0;
};

class Files {
 public:
  virtual ~Files() = default;

  // Looking up.
  // True when a file (or directory) named exactly `path` exists.
  virtual bool exists(const std::string& path) = 0;
  // The names in directory `dir` ("" is the game directory); none when it
  // cannot be read.
  virtual std::vector<std::string> names_in(const std::string& dir) = 0;

  // Reading.
  // Reads the whole file; fails when it cannot be opened or read.
  virtual FileResult read(const std::string& path, std::string& contents) = 0;
  // Reads up to `size` bytes at `offset` of `path` into `out` (fewer where the
  // file ends first); fails when it cannot be opened or read.
  virtual FileResult read_at(const std::string& path, int64_t offset, size_t size,
                             std::string& out) = 0;

  // Every file is taken only where it is a regular one: a directory, a FIFO
  // or a device at its name is refused (EISDIR, ENXIO) without waiting on
  // it. A symbolic link is followed only when it belongs to the owner of the
  // directory it lies in, and the file is then read and written at its
  // target; any other link is refused (ELOOP).

  // Writing the game's own files.
  // Replaces the file `path` with `contents` so that it is never left half
  // written and a power cut cannot bring the old one back. A new file gets the
  // usual mode less the umask; a replaced file keeps the mode and group (and,
  // where allowed, the owner) of the one it replaces. Throws
  // RuntimeError(number, 0, path, reason) (75 "Path/File access error", 61
  // "Disk Full") when it fails; the old file then stays as it was.
  virtual void replace(const std::string& path, std::string_view contents) = 0;
  // Appends `bytes` to `path`, creating it (the usual mode less the umask)
  // when absent; on a failure the file stays as it was (never half a
  // record).
  virtual FileResult append(const std::string& path, std::string_view bytes) = 0;
  // Removes the file `path`.
  virtual FileResult remove(const std::string& path) = 0;
  // Puts the file `from` in the place of `to` in one step (both in one
  // directory): `to` is then either the old file or `from`, never neither,
  // and a power cut cannot bring the old one back. `from` takes the mode and
  // group (and, where allowed, the owner) of the file it replaces. Throws
  // run-time error 75 naming `to` and the system's reason when it fails;
  // both files then stay.
  virtual void move_over(const std::string& from, const std::string& to) = 0;

  // Writing the board's files.
  // Rewrites the file `path` in place with `contents`: the same file, so its
  // owner, group, mode and links stay, and no write access to its directory
  // is needed. When a write fails part-way the old bytes are put back as far
  // as they can be. Throws RuntimeError(number, 0, path, reason) (75, 61)
  // when it fails; a missing file is not made again (53, ENOENT): the board
  // that removed it is done with it.
  virtual void rewrite(const std::string& path, std::string_view contents) = 0;
  // Writes `bytes` at `offset` of the existing file `path` in place, every
  // other byte left as it was; fails when it cannot be opened or written.
  virtual FileResult write_at(const std::string& path, int64_t offset,
                              std::string_view bytes) = 0;

  // Keeping a directory several programs share.
  // Takes the exclusive lock on `path` (the file is created empty when
  // missing), waiting at most `wait` for another holder to give it up: the
  // waiter is woken as soon as it is free (the real files wait in the
  // kernel; a test double may wait on `clock`). Throws LockBusy when the
  // wait runs out, RuntimeError 75 (61 on a full disk)
  // when the lock file cannot be opened.
  virtual FileLock lock(const std::string& path, Clock& clock,
                        std::chrono::milliseconds wait) = 0;
  // Removes the temporary files replace() left in directory `dir` when it was
  // killed part-way. Only safe while no other writer can be replacing a file
  // there: the caller holds the lock every writer of `dir` takes.
  virtual void sweep_temporary_files(const std::string& dir) = 0;
};

// The path of an existing file named `path` ("\" and "/" both separate
// components): the path itself when it exists as spelt, else the path found
// by matching each component without regard to letter case (as spelt, then
// in lower case, then by reading the directory). Returns "" when no file
// matches.
std::string find_file(Files& files, std::string_view path);

}  // namespace dv::platform
