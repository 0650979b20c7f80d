// One drop-file reader and its writer, chosen by DV_FUZZ_FORMAT at build time.
//
// The input is cut at every "@@@@" into the files the reader opens, in the
// order of the format's `files`; each is written (lower-case, as boards on
// Linux write them) to the board's directory, in memory and the door's game
// directory, so that PCBOARD.DAT can name the users file "USERS". The reader runs, and
// after a read that succeeds the writer runs too, as the door's exit would.
//
// A drop file written back must settle: after a few sessions of reading what
// the writer wrote and writing it again the files stay as they are. (The first
// rewrites may still normalise a damaged field: a DOOR.SYS date that is not
// MM/DD/YY is rearranged by the date rule until it has eight characters.)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dropfile/dropfiles.h"
#include "fuzz/support.h"
#include "tests/testing/fake_files.h"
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
      {GETUSERSYS,
       PUTUSERSYS,
       "USERS.SYS",
       {"pcboard.sys", "pcboard.dat", "USERS", "users.sys"}},
      {GETPCBDAT, nullptr, "PCBOARD.SYS", {"pcboard.dat"}},
      {GETDOOR32, nullptr, "DOOR32.SYS", {"door32.sys"}},
  };
  return formats[DV_FUZZ_FORMAT];
}

// The bytes of the format's files, in order ("" for a file that is missing).
std::vector<std::string> snapshot(const dv::testing::FakeFiles& files, const Format& f) {
  std::vector<std::string> bytes;
  for (const char* name : f.files) bytes.push_back(files.get(name));
  return bytes;
}

// Reads the drop file into a fresh session and, when that worked and the
// format has a writer, writes it back. True when the reader took the file.
bool read_and_write(dv::testing::FakeFiles& files, const Format& f) {
  dv::testing::FakePlatform fake(&files);
  DoorSession s;
  s.SYSLOC = f.sysloc;
  s.PROGNAME = "Deivarra";
  bool taken = false;
  dv::fuzz::expecting_errors([&] {
    f.reader(s, fake.p);
    taken = true;
    s.TIMELEFT = 1;
    if (f.writer) f.writer(s, fake.p);
  });
  return taken;
}

[[noreturn]] void fail(const Format& f, const char* what) {
  std::fprintf(stderr, "dvfuzz: %s: %s\n", f.sysloc, what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::testing::FakeFiles files;
  const Format& f = format();
  std::string_view in = dv::fuzz::as_text(data, size);
  for (const char* name : f.files) {
    size_t cut = in.find("@@@@");
    std::string_view part = in.substr(0, cut);
    if (!part.empty() || cut != std::string_view::npos) files.put(name, part);
    in = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 4);
  }
  if (read_and_write(files, f) && f.writer) {
    constexpr int kSessions = 4;
    std::vector<std::string> before = snapshot(files, f);
    int n = 0;
    for (; n < kSessions; ++n) {
      if (!read_and_write(files, f)) fail(f, "its reader refuses what its writer wrote");
      std::vector<std::string> after = snapshot(files, f);
      if (after == before) break;
      before = std::move(after);
    }
    if (n == kSessions) fail(f, "it does not settle when read and written back");
  }
  return 0;
}
