// The mailer's directories: where it leaves the files it received (an
// inbound directory) and where it takes the files it sends (a binkd
// filebox, say). They lie outside the game directory and belong to the
// mailer, so they are handled here and not through Files: a file appears
// whole under its final name, so the mailer never sends half of one, and a
// link is never followed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dv::platform {

// A directory the file could not be written into, and the run-time error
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

// Writes `bytes` as `name` into every directory of `directories`, several at
// once: each through the hidden temporary "." + `name` + ".tmp" (a mailer
// passes hidden files over) and renamed over any file of that name once it
// is on the disk. Each file system written to is flushed twice in all, once
// before the renames and once after, rather than every file and directory
// on its own. REQUIRES: no other writer of
// `name` in those directories at the same time. Returns the directories
// where it failed; the temporary is removed there.
std::vector<SpoolFailure> spool_files(const std::vector<std::string>& directories,
                                      const std::string& name, std::string_view bytes);
// The same for many files at once, each written as spool_files writes one.
// REQUIRES: no two jobs name the same file. Returns the failed jobs in order.
std::vector<SpoolFailure> spool_jobs(const std::vector<SpoolJob>& jobs);

// A regular file of a spool directory (links and directories are not).
struct SpoolEntry {
  std::string name;
  uint64_t size = 0;
};

// True when `path` is a directory.
bool spool_directory(const std::string& path);
// The regular files of directory `dir`, by name; false when it cannot be read.
bool spool_entries(const std::string& dir, std::vector<SpoolEntry>& entries);
// Reads the regular file `path` (never through a link) when it holds at most
// `limit` bytes; false when it cannot be read or is larger.
bool spool_read(const std::string& path, uint64_t limit, std::string& contents);
// Removes `path`; false when it cannot.
bool spool_remove(const std::string& path);
// Moves `name` of `dir` into its subdirectory `aside` (made when missing),
// under the same name or, when that is taken, the name and ".1", ".2" ...;
// false when it cannot.
bool spool_move_aside(const std::string& dir, const std::string& name, const std::string& aside);

}  // namespace dv::platform
