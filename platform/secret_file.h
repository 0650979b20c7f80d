// A file only its owner may read: the league board's secret key. It is made
// owner-only from the start and refused when anyone else may read it.
#pragma once

#include <string>
#include <string_view>

namespace dv::platform {

enum class SecretRead { kOk, kMissing, kOthersMayRead, kUnreadable };

// Creates `path` with `bytes`, readable and writable by its owner only,
// flushed to the disk; never over an existing file or through a link.
// Returns 0, or the errno that says why not (EEXIST when it exists).
int write_secret_file(const std::string& path, std::string_view bytes);

// Reads `path` when it is a regular file (never through a link) that no one
// but its owner may read or write; what it found otherwise.
SecretRead read_secret_file(const std::string& path, std::string& contents);

}  // namespace dv::platform
