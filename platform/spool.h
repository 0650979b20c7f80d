// The mailer's directories: where it leaves the files it received (an
// inbound directory) and where it takes the files it sends (a binkd
// filebox, say). They lie outside the game directory and belong to the
// mailer, so they are handled here and not through Files: a file appears
// whole under its final name, so the mailer never sends half of one, and a
// link is never followed. The seam's real implementation is
// posix::PosixSpool.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dv::platform {

// A directory a file could not be written into, and the run-time error
// number that says why (61 "Disk Full", 75 otherwise).
struct SpoolFailure {
  std::string directory;
  int error = 0;
  size_t job = 0;  // for spool_jobs: which job failed
};

// One file for one directory.
struct SpoolJob {
  std::string directory;
  std::string name;
  std::string_view bytes;
};

// A regular file of a spool directory (links and directories are not).
struct SpoolEntry {
  std::string name;
  uint64_t size = 0;
};

class Spool {
 public:
  virtual ~Spool() = default;

  // True when `path` is a directory.
  virtual bool is_directory(const std::string& path) = 0;
  // The regular files of directory `dir`, by name; false when it cannot be
  // read.
  virtual bool entries(const std::string& dir, std::vector<SpoolEntry>& entries) = 0;
  // Reads the regular file `path` (never through a link) when it holds at
  // most `limit` bytes; false when it cannot be read or is larger.
  virtual bool read(const std::string& path, uint64_t limit, std::string& contents) = 0;
  // Removes `path`; false when it cannot.
  virtual bool remove(const std::string& path) = 0;
  // Moves `name` of `dir` into its subdirectory `aside` (made when missing),
  // under the same name or, when that is taken, the name and ".1", ".2" ...;
  // false when it cannot.
  virtual bool move_aside(const std::string& dir, const std::string& name,
                          const std::string& aside) = 0;
  // Writes each job's file, several at once: each through the hidden
  // temporary "." + name + ".tmp" (a mailer passes hidden files over),
  // on the disk before it is renamed over any file of that name, and the new
  // names on the disk after (the real spool flushes each file system once for
  // all its copies, each way). REQUIRES: no two jobs name the
  // same file, and no other writer of those names at the same time. Returns
  // the failed jobs in order; the temporary is removed there.
  virtual std::vector<SpoolFailure> write(const std::vector<SpoolJob>& jobs) = 0;

  // Writes `bytes` as `name` into every directory of `directories`, as
  // write() writes each; returns the directories where it failed.
  std::vector<SpoolFailure> write_everywhere(const std::vector<std::string>& directories,
                                             const std::string& name, std::string_view bytes);
};

}  // namespace dv::platform
