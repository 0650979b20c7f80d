/*
 * Creates a uniquely named directory, reads and writes whole files under it, and deletes the tree
 * on destruction.
 */
#include "tests/testing/tempdir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dv::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "dvtestXXXXXX").string();
  // mkdtemp overwrites the X's in place, so tmpl holds the real name only after this call.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal doesn't throw from the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TempDir::put(const std::string& name, const std::string& bytes) const {
  fs::path p = dir_ / name;
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the semicolon, so a following get() sees the bytes.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempDir::get(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::has(const std::string& name) const { return fs::exists(dir_ / name); }

}  // namespace dv::testing
