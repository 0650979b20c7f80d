// Helpers for the drop-file tests: whole-file reads and writes (the files
// live in a scratch TempDir).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dropfile/session.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/fakes.h"
#include "tests/testing/files.h"
#include "tests/testing/tempdir.h"

namespace dv::dropfile::testing {

using dv::testing::TempDir;

using dv::testing::slurp;

inline void spit(const std::string& path, const std::string& contents) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  platform::posix::PosixFiles().replace(path, contents);
}

// The bytes of the drop-file fixture `name`.
inline std::string fixture(const std::string& name) {
  return dv::testing::fixture("dropfiles/" + name);
}

// Lines each ended by CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The CR LF lines of a file's text.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

}  // namespace dv::dropfile::testing
