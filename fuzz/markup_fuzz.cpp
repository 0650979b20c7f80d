// DIS_PLAY and its colour markup, over the fake platform: the text goes
// through the markup renderer, to the scripted caller and through the local
// screen's console interpreter.
//
// The input is eight bytes of arguments (colours, position, the switches of
// the call and of the session) and then the text.
#include <cstdlib>

#include "door/markup.h"
#include "door/output.h"
#include "fuzz/support.h"
#include "tests/testing/fakes.h"

namespace {

constexpr size_t kArgs = 8;

int16_t flag(uint8_t bits, int bit) { return (bits >> bit) & 1 ? -1 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kArgs) return 0;
  const auto arg = [&](size_t i) { return static_cast<int>(static_cast<int8_t>(data[i])); };
  const uint8_t switches = data[6];
  const uint8_t session = data[7];
  std::string text(dv::fuzz::as_text(data + kArgs, size - kArgs));

  dv::testing::FakePlatform fake;
  int16_t fossil = 0;
  fake.line.open(1, 0, false, fossil);
  dv::door::Door d(fake.p);
  d.s.MODE = flag(session, 0);
  d.s.GRAPHICS = flag(session, 1);
  d.s.DISPLAY = flag(session, 2);
  d.s.LOCALUSR = (session >> 3) & 1;
  d.st.CUR_ROW = static_cast<int16_t>(arg(4) / 4);
  d.st.CUR_COL = static_cast<int16_t>(arg(5));

  const int blink = switches & 1;
  const int beep = (switches >> 1) & 1;
  const int newline = (switches >> 2) & 1;
  const int centre = (switches >> 3) & 1;
  const int case_ = ((switches >> 4) & 3) == 3 ? -1 : (switches >> 4) & 1;
  const int markup = (switches >> 6) & 1;
  std::string shown = text;
  dv::door::DIS_PLAY(d, shown,
                     {.fg = arg(0),
                      .bg = arg(1),
                      .blink = blink,
                      .beep = beep,
                      .row = arg(2),
                      .col = arg(3),
                      .newline = newline,
                      .centre = centre,
                      .case_ = case_,
                      .markup = markup});
  if (d.st.CUR_ROW < 1 || d.st.CUR_ROW > 23 || d.st.CUR_COL < 1 || d.st.CUR_COL > 80)
    std::abort();

  // The markup's deletion pass on its own, from any start position.
  text = dv::door::ASCIIMSG(text, arg(4));
  return 0;
}
