// The top-ten list DV.BUL: read by CHECKBLT, then a score entered and the
// list and its bulletins written as at the end of a session.
//
// The input is the list. The list written must read back as itself: reading
// it and writing it again gives the same bytes. The bulletins are written
// only when the list's first line names a file in the current directory, so
// that the fuzzer never writes outside its scratch directory.
#include <cstdio>
#include <cstdlib>

#include "door/bulletin.h"
#include "fuzz/support.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/fakes.h"

namespace {

namespace door = dv::door;

std::string list_bytes() {
  std::string bytes;
  if (!dv::platform::posix::PosixFiles().read("DV.BUL", bytes)) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::enter_scratch_dir();
  dv::fuzz::put_file("DV.BUL", dv::fuzz::as_text(data, size));
  dv::testing::FakePlatform fake;
  door::Door d(fake.p);
  d.st.EXENAME = "DV";
  d.s.PROGNAME = "Deivarra";
  d.s.NAME = "JOHN SMITH";
  if (door::CHECKBLT(d).bltpath.find_first_of("/\\") == std::string::npos) {
    bool written = false;
    dv::fuzz::expecting_errors([&] {
      door::MAKE_BLT(d, 5000);
      written = true;
    });
    if (written) {
      const std::string first = list_bytes();
      const door::TopTen list = door::CHECKBLT(d);
      door::WRITEBLT(d, list.file, list.bltpath, list.scores, list.names);
      if (list_bytes() != first) {
        std::fprintf(stderr, "dvfuzz: DV.BUL reads back as a different list\n");
        std::abort();
      }
    }
  }
  dv::fuzz::clear_scratch_dir();
  return 0;
}
