// A fresh empty directory for one test, removed afterwards. By default it is
// made the current directory (the game and the door name their files without
// a path); a scratch directory leaves the current directory alone.
#pragma once

#include <filesystem>
#include <string>

namespace dv::testing {

class TempDir {
 public:
  enum Kind { kCurrent, kScratch };
  explicit TempDir(Kind kind = kCurrent);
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
  std::filesystem::path old_;  // empty for a scratch directory
  std::filesystem::path dir_;
};

}  // namespace dv::testing
