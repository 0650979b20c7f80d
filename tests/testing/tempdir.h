// A fresh empty directory for one test, removed afterwards. The current
// directory stays as it is: a test hands the directory to the files it makes
// (posix::PosixFiles(dir.path()) for a game directory) or names paths in it.
#pragma once

#include <filesystem>
#include <string>

namespace dv::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }
  // The full path of `name` inside the directory.
  std::string operator/(const std::string& name) const { return (dir_ / name).string(); }
  // Writes `bytes` to `name` (relative to the directory), creating folders.
  void put(const std::string& name, const std::string& bytes) const;
  // The bytes of `name`; "" when it cannot be read.
  std::string get(const std::string& name) const;
  bool has(const std::string& name) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace dv::testing
