// The top-ten list DV.BUL: read by CHECKBLT, then a score entered and the
// list and its bulletins written as at the end of a session.
//
// The input is the list. The list written must read back as itself: reading
// it and writing it again gives the same bytes. The files are in memory, so
// the bulletins go wherever the list's first line names them.
#include <cstdio>
#include <cstdlib>

#include "door/bulletin.h"
#include "fuzz/support.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/fakes.h"

namespace {

namespace door = dv::door;

std::string list_bytes(const dv::testing::FakeFiles& files) {
  if (!files.has("DV.BUL")) std::abort();
  return files.get("DV.BUL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::testing::FakeFiles files;  // the game directory, in memory
  files.put("DV.BUL", dv::fuzz::as_text(data, size));
  dv::testing::FakePlatform fake(&files);
  door::Door d(fake.p);
  d.st.EXENAME = "DV";
  d.s.PROGNAME = "Deivarra";
  d.s.NAME = "JOHN SMITH";
  door::CHECKBLT(d);
  bool written = false;
  dv::fuzz::expecting_errors([&] {
    door::MAKE_BLT(d, 5000);
    written = true;
  });
  if (written) {
    const std::string first = list_bytes(files);
    const door::TopTen list = door::CHECKBLT(d);
    door::WRITEBLT(d, list.file, list.bltpath, list.scores, list.names);
    if (list_bytes(files) != first) {
      std::fprintf(stderr, "dvfuzz: DV.BUL reads back as a different list\n");
      std::abort();
    }
  }
  return 0;
}
