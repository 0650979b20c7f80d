#include "fuzz/support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// libFuzzer's start-up hook: the targets change into their scratch directory
// at the first input, so the corpus directories and input files named on the
// command line are made absolute first, and findings are saved where the run
// was started unless an -artifact_prefix says otherwise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  namespace fs = std::filesystem;
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  bool prefix = false;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    std::error_code ec;
    if (i > 0 && !a.empty() && a[0] != '-' && fs::exists(a, ec)) a = fs::absolute(a).string();
    prefix = prefix || a.rfind("-artifact_prefix=", 0) == 0;
    args.push_back(a);
  }
  if (!prefix) args.push_back("-artifact_prefix=" + fs::current_path().string() + "/");
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();
  return 0;
}
