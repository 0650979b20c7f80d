// A libFuzzer target for one drop-file reader (chosen by DV_FUZZ_FORMAT at
// build time). The input is cut at every "@@@@" into the files the reader
// opens, in the order of the format's kFiles; each is written to a scratch
// directory (the process's working directory, so PCBOARD.DAT can name the
// users file as "USERS"), the reader runs, and after a read that succeeds the
// matching writer runs too. Run-time errors and program ends are the
// readers' reports and count as clean; any crash, leak or undefined
// behaviour is a finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dropfile/dropfiles.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/testing/fakes.h"

namespace {

using dv::dropfile::DoorSession;
using Fn = void (*)(DoorSession&, dv::platform::Platform&);

struct Format {
  Fn reader;
  Fn writer;                       // null when the format is not written back
  const char* sysloc;              // the path the reader is given
  std::vector<const char*> files;  // the files the input's parts become
};

const Format& format() {
  using namespace dv::dropfile;
  static const Format formats[] = {
      {GETDOORSYS, PUTDOORSYS, "DOOR.SYS", {"door.sys"}},
      {GETDORINFO, PUTDORINFO, "DORINFO1.DEF", {"dorinfo1.def"}},
      {GETCALLINFO, PUTCALLINFO, "CALLINFO.BBS", {"callinfo.bbs"}},
      {GETUSERINFO, PUTUSERINFO, "USERINFO.DAT", {"door.sys", "userinfo.dat"}},
      {GETCHAIN, nullptr, "CHAIN.TXT", {"chain.txt"}},
      {GETSFDOORS, PUTSFDOORS, "SFDOORS.DAT", {"sfdoors.dat"}},
      {GETGTUSER, nullptr, "GTUSER.BBS", {"gtuser.bbs"}},
      {GETTRIBBS, PUTTRIBBS, "TRIBBS.SYS", {"tribbs.sys"}},
      {GETPCBSYS, PUTPCBSYS, "PCBOARD.SYS", {"pcboard.sys", "pcboard.dat", "USERS"}},
      {GETUSERSYS, PUTUSERSYS, "USERS.SYS",
       {"pcboard.sys", "pcboard.dat", "USERS", "users.sys"}},
      {GETPCBDAT, nullptr, "PCBOARD.SYS", {"pcboard.dat"}},
  };
  return formats[DV_FUZZ_FORMAT];
}

std::string& scratch() {
  static std::string dir;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed when the machine has it: every run rewrites the files.
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                   ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path();
  std::string tmpl = (base / "dvfuzzXXXXXX").string();
  if (!::mkdtemp(tmpl.data()) || ::chdir(tmpl.c_str()) != 0) abort();
  scratch() = tmpl;
  std::atexit([] { std::filesystem::remove_all(scratch()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Format& f = format();
  std::string_view in(reinterpret_cast<const char*>(data), size);
  for (const char* name : f.files) {
    size_t cut = in.find("@@@@");
    std::string_view part = in.substr(0, cut);
    std::filesystem::remove(name);
    if (!part.empty() || cut != std::string_view::npos) dv::platform::replace_file(name, part);
    in = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 4);
  }
  dv::testing::FakePlatform fp;
  DoorSession s;
  s.SYSLOC = scratch() + "/" + f.sysloc;
  s.PROGNAME = "Deivarra";
  try {
    f.reader(s, fp.p);
    s.TIMELEFT = 1;
    if (f.writer) f.writer(s, fp.p);
  } catch (const dv::platform::RuntimeError&) {
  } catch (const dv::platform::ProgramEnd&) {
  }
  return 0;
}
