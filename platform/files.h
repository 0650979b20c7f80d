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
  // Reads the whole file; false when it cannot be opened or read, with errno
  // telling why.
  virtual bool read(const std::string& path, std::string& contents) = 0;
  // Reads up to `size` bytes at `offset` of `path` into `out` (fewer where the
  // file ends first); false when it cannot be opened or read.
  virtual bool read_at(const std::string& path, int64_t offset, size_t size,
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
  // RuntimeError(errnum, 0, path, errno) (75 "Path/File access error", 61
  // "Disk Full") when it fails; the old file then stays as it was.
  virtual void replace(const std::string& path, std::string_view contents) = 0;
  // Appends `bytes` to `path`, creating it (the usual mode less the umask)
  // when absent; false on failure, with errno telling why, and the file as it
  // was (never half a record).
  virtual bool append(const std::string& path, std::string_view bytes) = 0;
  // Removes the file `path`; false when it cannot, with errno telling why.
  virtual bool remove(const std::string& path) = 0;

  // Writing the board's files.
  // Rewrites the file `path` in place with `contents`: the same file, so its
  // owner, group, mode and links stay, and no write access to its directory
  // is needed. When a write fails part-way the old bytes are put back as far
  // as they can be. Throws RuntimeError(errnum, 0, path, errno) (75, 61) when
  // it fails; a missing file is not made again (53, ENOENT): the board that
  // removed it is done with it.
  virtual void rewrite(const std::string& path, std::string_view contents) = 0;
  // Writes `bytes` at `offset` of the existing file `path` in place, every
  // other byte left as it was; false when it cannot be opened or written.
  virtual bool write_at(const std::string& path, int64_t offset, std::string_view bytes) = 0;

  // Keeping a directory several programs share.
  // Takes the exclusive lock on `path` (the file is created empty when
  // missing), trying again every 50 ms of `clock` for at most `wait`. Throws
  // LockBusy when the wait runs out, RuntimeError 75 (61 on a full disk)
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
// by matching each component without regard to letter case. Returns "" when
// no file matches.
std::string find_file(Files& files, std::string_view path);

}  // namespace dv::platform
