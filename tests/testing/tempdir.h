// A fresh empty directory made the current directory for one test (the game
// and the door name their files without a path), removed afterwards.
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
  // Writes `bytes` to `name` (relative to the directory), creating folders.
  void put(const std::string& name, const std::string& bytes) const;
  // The bytes of `name`; "" when it cannot be read.
  std::string get(const std::string& name) const;
  bool has(const std::string& name) const;

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

}  // namespace dv::testing
