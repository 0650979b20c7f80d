// DV.CFG: the door's start-up reading it (and the drop file it names), over
// the fake platform, and the utility reading it and writing it back.
//
// The input is the configuration. The drop files of the fixtures lie beside
// it (DORINFO2.DEF as DORINFO1.DEF), so a configuration naming one goes on
// into its reader and the rest of the start-up. The utility's rewrite must
// read back as the same configuration.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "config/cfgfile.h"
#include "door/startup.h"
#include "fuzz/support.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/fakes.h"

namespace {

// The drop files of the fixtures, by the name they get beside DV.CFG.
std::map<std::string, std::string> drop_files() {
  std::map<std::string, std::string> files;
  for (const char* name :
       {"DOOR.SYS", "DORINFO2.DEF", "CALLINFO.BBS", "CHAIN.TXT", "SFDOORS.DAT", "GTUSER.BBS",
        "TRIBBS.SYS", "USERINFO.DAT", "PCBOARD.SYS", "USERS.SYS", "USERS"}) {
    std::string bytes;
    if (!dv::platform::posix::PosixFiles().read(std::string(DV_FIXTURES) + "/dropfiles/" + name,
                                                bytes)) {
      std::fprintf(stderr, "dvfuzz: fixture %s missing\n", name);
      std::abort();
    }
    files[std::string(name) == "DORINFO2.DEF" ? "DORINFO1.DEF" : name] = bytes;
  }
  return files;
}

bool same(const dv::config::Config& a, const dv::config::Config& b) {
  return a.PATHNAME == b.PATHNAME && a.BBSNAME == b.BBSNAME && a.SYSOPFIRST == b.SYSOPFIRST &&
         a.SYSOPLAST == b.SYSOPLAST && a.more == b.more;
}

void start_door(dv::testing::FakeFiles& files) {
  dv::testing::FakePlatform fake(&files);
  fake.p.command_tail = "DV.CFG";
  dv::door::Door d(fake.p);
  dv::fuzz::expecting_errors([&] { dv::door::INITIALIZE(d); });
}

void utility_round_trip(dv::testing::FakeFiles& files) {
  dv::config::Config first, again;
  if (!dv::config::read_config(files, first)) std::abort();
  dv::config::write_config(files, first);
  if (!dv::config::read_config(files, again) || !same(first, again)) {
    std::fprintf(stderr, "dvfuzz: DV.CFG written back reads as a different configuration\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::map<std::string, std::string> drops = drop_files();
  dv::testing::FakeFiles files;  // the game directory, in memory
  for (const auto& [name, bytes] : drops) files.put(name, bytes);
  files.put("DV.CFG", dv::fuzz::as_text(data, size));
  start_door(files);
  utility_round_trip(files);
  return 0;
}
