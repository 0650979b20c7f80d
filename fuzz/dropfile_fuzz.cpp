// One drop file's reader (and its writer, where the format has one). Built
// once per format: DV_FUZZ_FILE names the file, DV_FUZZ_READER the reader and
// DV_FUZZ_WRITER the writer or nothing.
//
// The input is the drop file. A file the reader takes is written back and
// read again: the second write must give the same bytes as the first, or a
// field was written in a form its own reader takes differently.
#include <cstdio>
#include <cstdlib>

#include "dropfile/dropfiles.h"
#include "fuzz/support.h"
#include "platform/files.h"
#include "tests/testing/fakes.h"

namespace {

using dv::dropfile::DoorSession;

// Reads the drop file into a fresh session and writes it back; false when
// the reader refused it. `written` gets the file as written back.
bool read_and_write(std::string& written) {
  dv::testing::FakePlatform fake;
  DoorSession s;
  s.SYSLOC = DV_FUZZ_FILE;
  bool taken = false;
  dv::fuzz::expecting_errors([&] {
    dv::dropfile::DV_FUZZ_READER(s, fake.p);
    taken = true;
  });
  if (!taken) return false;
#ifdef DV_FUZZ_WRITER
  dv::dropfile::DV_FUZZ_WRITER(s, fake.p);
  if (!dv::platform::read_file(DV_FUZZ_FILE, written)) std::abort();
#else
  (void)written;
#endif
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::enter_scratch_dir();
  dv::fuzz::put_file(DV_FUZZ_FILE, dv::fuzz::as_text(data, size));
  std::string first;
  if (read_and_write(first)) {
#ifdef DV_FUZZ_WRITER
    std::string second;
    if (!read_and_write(second) || second != first) {
      std::fprintf(stderr, "dvfuzz: %s written back differs when read and written again\n",
                   DV_FUZZ_FILE);
      std::abort();
    }
#endif
  }
  dv::fuzz::clear_scratch_dir();
  return 0;
}
