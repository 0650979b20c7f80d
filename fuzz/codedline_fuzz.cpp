// The caller's line seen through the telnet filter and the UTF-8 translation.
//
// The first byte chooses the options (bit 0 telnet, bit 1 negotiate, bit 2
// UTF-8); the rest is what the caller's client sends. Checked: the bytes the
// door reads and the answers it sends are the same whether everything arrives
// at once or one byte at a time; a door that does not negotiate never sends a
// telnet command; and the same bytes, sent by the door, arrive as the caller's
// terminal should see them: under UTF-8, every character the PC shows comes
// back as itself when the terminal's text is turned into CP437 again.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support.h"
#include "platform/coded_line.h"
#include "tests/testing/fakes.h"

namespace {

using std::chrono::milliseconds;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "dvfuzz: coded line: %s\n", what);
  std::abort();
}

struct Outcome {
  std::string read, replies;
};

// What the door reads and the line answers when `in` arrives in reads of
// `step` bytes, a millisecond apart (0: all at once).
Outcome receive(const dv::platform::LineOptions& options, std::string_view in, size_t step) {
  dv::testing::FakePlatform fp;
  dv::platform::CodedLine line(fp.line);
  line.set_options(options);
  int16_t status = 0;
  line.open(1, 0, false, status);
  fp.line.sent.clear();
  const size_t n = step == 0 ? in.size() : step;
  for (size_t at = 0, t = 0; at < in.size(); at += n, ++t)
    fp.line.type_at(milliseconds(t), std::string(in.substr(at, n)));
  Outcome out;
  for (size_t t = 0; t <= in.size(); ++t) {
    for (int b = line.read_byte(); b >= 0; b = line.read_byte())
      out.read.push_back(static_cast<char>(b));
    fp.clock.advance(milliseconds(1));
  }
  out.replies = fp.line.sent;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  dv::platform::LineOptions options;
  options.telnet = data[0] & 1;
  options.negotiate = (data[0] & 2) != 0;
  options.utf8 = (data[0] & 4) != 0;
  const std::string_view in = dv::fuzz::as_text(data + 1, size - 1);

  const Outcome whole = receive(options, in, 0);
  const Outcome split = receive(options, in, 1);
  if (whole.read != split.read) fail("a split read changes what the door reads");
  if (whole.replies != split.replies) fail("a split read changes the answers");
  if (!(options.telnet && options.negotiate) && !whole.replies.empty())
    fail("a quiet door sent a telnet command");

  if (options.utf8 && !options.telnet) {
    std::string shown;
    for (char c : in) {
      const auto code = static_cast<uint8_t>(c);
      if (code >= 0x20 && code != 0x7F) shown.push_back(c);
    }
    dv::testing::FakePlatform fp;
    dv::platform::CodedLine line(fp.line);
    line.set_options(options);
    int16_t status = 0;
    line.open(1, 0, false, status);
    line.send(shown);
    if (dv::platform::utf8_to_cp437(fp.line.sent) != shown)
      fail("a character does not come back as itself through UTF-8");
  }
  return 0;
}
