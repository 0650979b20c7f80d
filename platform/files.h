// File names and whole-file writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv::platform {

// The path of an existing file named `path` ("\" and "/" both separate
// components): the path itself when it exists as spelt, else the path found
// by matching each component without regard to letter case. Returns "" when
// no file matches.
std::string find_file(std::string_view path);

// Replaces the file `path` with `contents` through a temporary file in the
// same directory, flushed and renamed over it, then the directory flushed, so
// that the file is never left half written and a power cut cannot bring the
// old one back. A new file gets the usual mode less the umask; a replaced
// file keeps the mode and group (and, where allowed, the owner) of the one it
// replaces. Throws RuntimeError(errnum, 0, path, errno) (75 "Path/File access
// error", 61 "Disk Full") when it fails; the old file then stays as it was.
void replace_file(const std::string& path, std::string_view contents);

// Rewrites the file `path` in place with `contents`: the same file, so its
// owner, group, mode and links stay, and no write access to its directory is
// needed (a board's drop file in the board's node directory). The room is
// reserved first; the whole new content is written over the old, then the
// file is cut to its length and flushed. When a write fails part-way the old
// bytes are put back as far as they can be. Throws RuntimeError(errnum, 0,
// path, errno) (75, 61) when it fails. A missing file is created.
void rewrite_file(const std::string& path, std::string_view contents);

// Removes the temporary files replace_file() left in directory `dir` when it
// was killed part-way. Only safe while no other writer can be replacing a
// file there: the caller holds the lock every writer of `dir` takes.
void sweep_temporary_files(const std::string& dir);

// True when a file (or directory) named exactly `path` exists.
bool file_exists(const std::string& path);

// Reads the whole file; false when it cannot be opened or read, with errno
// telling why.
bool read_file(const std::string& path, std::string& contents);

// Appends `bytes` to `path`, creating it (the usual mode less the umask) when
// absent; false on failure, with errno telling why.
bool append_file(const std::string& path, std::string_view bytes);

// Reads up to `size` bytes at `offset` of `path` into `out` (fewer where the
// file ends first); false when it cannot be opened or read.
bool read_at(const std::string& path, int64_t offset, size_t size, std::string& out);

// Writes `bytes` at `offset` of the existing file `path` in place, every other
// byte left as it was; false when it cannot be opened or written.
bool write_at(const std::string& path, int64_t offset, std::string_view bytes);

}  // namespace dv::platform
