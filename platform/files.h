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
// same directory, flushed and renamed over it, so that the file is never left
// half written. Throws RuntimeError(errnum, 0) (75 "Path/File access error",
// 61 "Disk Full") when it fails; the old file then stays as it was.
void replace_file(const std::string& path, std::string_view contents);

// True when a file (or directory) named exactly `path` exists.
bool file_exists(const std::string& path);

// Reads the whole file; false when it cannot be opened.
bool read_file(const std::string& path, std::string& contents);

// Appends `bytes` to `path`, creating it when absent; false on failure.
bool append_file(const std::string& path, std::string_view bytes);

// Reads up to `size` bytes at `offset` of `path` into `out` (fewer where the
// file ends first); false when it cannot be opened or read.
bool read_at(const std::string& path, int64_t offset, size_t size, std::string& out);

// Writes `bytes` at `offset` of the existing file `path` in place, every other
// byte left as it was; false when it cannot be opened or written.
bool write_at(const std::string& path, int64_t offset, std::string_view bytes);

}  // namespace dv::platform
