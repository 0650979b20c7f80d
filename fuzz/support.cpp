#include "fuzz/support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace dv::fuzz {

namespace {

namespace fs = std::filesystem;

// The scratch directory, removed when the process exits normally.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "dvfuzzXXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr || ::chdir(tmpl.c_str()) != 0) {
      std::perror("dvfuzz: scratch directory");
      std::abort();
    }
    path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const ScratchDir& scratch() {
  static const ScratchDir dir;
  return dir;
}

}  // namespace

void enter_scratch_dir() { scratch(); }

void put_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror("dvfuzz: writing the input");
    std::abort();
  }
}

void clear_scratch_dir() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(scratch().path(), ec))
    fs::remove_all(entry.path(), ec);
}

}  // namespace dv::fuzz
