// Whole-file reads for tests: a file's bytes, or a fixture's from the
// tests' fixtures folder (DV_FIXTURES, set for every test binary).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/posix_files.h"

namespace dv::testing {

// The bytes of `path`; "" and a test failure when it cannot be read.
inline std::string slurp(const std::string& path) {
  std::string s;
  if (!platform::posix::PosixFiles().read(path, s)) ADD_FAILURE() << "cannot read " << path;
  return s;
}

#ifdef DV_FIXTURES
// The bytes of fixture `path` ("dropfiles/DOOR.SYS").
inline std::string fixture(const std::string& path) {
  return slurp(std::string(DV_FIXTURES) + "/" + path);
}
#endif

}  // namespace dv::testing
