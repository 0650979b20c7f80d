// Files handed to a mailer: written into its spool directories (a binkd
// filebox, say), each appearing whole under its final name, so the mailer
// never sends half a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dv::platform {

// A directory the file could not be written into, and the run-time error
// number that says why (61 "Disk Full", 75 otherwise).
struct SpoolFailure {
  std::string directory;
  int error = 0;
};

// Writes `bytes` as `name` into every directory of `directories`, several at
// once: each through the hidden temporary "." + `name` + ".tmp" (a mailer
// passes hidden files over), flushed to the disk and renamed over any file
// of that name, the directory flushed after. REQUIRES: no other writer of
// `name` in those directories at the same time. Returns the directories
// where it failed; the temporary is removed there.
std::vector<SpoolFailure> spool_files(const std::vector<std::string>& directories,
                                      const std::string& name, std::string_view bytes);

}  // namespace dv::platform
