#include "door/screen_save.h"

#include <string>

#include "door/blocks.h"
#include "door/output.h"

namespace dv::door {

namespace {

// The colours of one run of cells: foreground, background, blink.
struct Colours {
  int16_t fg = 0;
  int16_t bg = 0;
  bool blink = false;
  bool operator==(const Colours&) const = default;
};

Colours colours_of(uint16_t cell) {
  const AttrColours colours = UNCALCATTR(cell >> 8);
  Colours c{colours.fg, colours.bg};
  if (c.fg >= 16) {
    c.blink = true;
    c.fg = static_cast<int16_t>(c.fg - 16);
  }
  return c;
}

void write_run(Door& d, const std::string& text, const Colours& c, int newline) {
  DIS_PLAY(d, text, {.fg = c.fg, .bg = c.bg, .blink = c.blink ? 1 : 0, .newline = newline});
}

}  // namespace

// The page and the retrace wait of a PC's video adapter have no meaning for
// the virtual screen: its 2000 cells are copied at once.
void SCRSAVE(Door& d, platform::SavedScreen& screen, int /*page*/, int /*snow*/) {
  screen = d.p.screen.save();
}

void RESTORESCREEN(Door& d, const platform::SavedScreen& screen) {
  platform::Screen::Hold hold(d.p.screen);
  CLRSCRN(d, 0);
  constexpr int kRows = 23;
  constexpr int kCols = platform::kScreenCols;
  Colours run_colours = colours_of(screen[0]);
  std::string run;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      uint16_t cell = screen[row * kCols + col];
      Colours c = colours_of(cell);
      char ch = static_cast<char>(cell & 0xFF);
      if (c == run_colours) {
        run += ch;
      } else {
        write_run(d, run, run_colours, 0);
        write_run(d, std::string(1, ch), c, 0);
        run.clear();
        run_colours = c;
      }
    }
    write_run(d, run, run_colours, row < kRows - 1 ? 1 : 0);
    run.clear();
  }
  // The console took the cells as text: a character in the last column of
  // the last row scrolled its window, and control characters were obeyed
  // rather than shown. The saved cells are put back exactly.
  if (d.s.DISPLAY == -1) {
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        uint16_t cell = screen[(row - 1) * kCols + (col - 1)];
        d.p.screen.put_cell(row, col, static_cast<uint8_t>(cell & 0xFF),
                            static_cast<uint8_t>(cell >> 8));
      }
    }
  }
}

}  // namespace dv::door
