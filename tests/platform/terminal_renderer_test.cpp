// What the terminal renderer draws, read back through an independent
// terminal emulator.
#include "platform/posix/terminal_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <string>

#include "platform/cp437.h"
#include "platform/terminal_paint.h"

namespace dv::platform {
namespace {

// Feeds painted bytes to libvterm and reads cells, cursor and bells back, with rows and columns
// counted from 1 as Screen counts them. The callbacks are registered with the address of this
// object, so it must stay where it was built.
class Emulator {
 public:
  Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    // Glyphs arrive as UTF-8; without this mode the bytes of one box-drawing character would be
    // taken for several characters.
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* self) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Emulator*>(self)->cursor_visible = val->boolean;
      return 1;
    };
    callbacks_.bell = [](void* self) {
      ++static_cast<Emulator*>(self)->bells;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // The callbacks are set before this hard reset, so what it reports about the cursor already
    // reaches cursor_visible.
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
  }
  std::pair<int, int> cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
  }

  bool cursor_visible = true;
  int bells = 0;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

// The terminal's palette index of a PC colour (0-7 plain, 8-15 bright).
int palette(int pc) {
  // PC colours keep blue in bit 0 and red in bit 2, ANSI the other way round; the bright bit stays
  // put. Bright red, 12, has 4 in its low three bits, which maps to 1, and with the 8 added back
  // gives 9.
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc & 7] + (pc & 8);
}

// Every cell of the emulator's top-left 80x25 (or less) shows what the screen has.
void expect_shows(const Emulator& term, const Screen& screen, int rows = kScreenRows,
                  int cols = kScreenCols) {
  int mismatches = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const Cell& want = screen.cell(row, col);
      const VTermScreenCell got = term.cell(row, col);
      // An attribute holds the foreground in bits 0-3, the background in bits 4-6 and blink in bit
      // 7. 0x9F is thus bright white (15, index 15) on blue (1, index 4), blinking. Both colours
      // must be indexed: a default colour would leave the choice to the terminal.
      const bool ok = got.chars[0] == cp437_glyph(want.ch) && VTERM_COLOR_IS_INDEXED(&got.fg) &&
                      VTERM_COLOR_IS_INDEXED(&got.bg) &&
                      got.fg.indexed.idx == palette(want.attr) &&
                      got.bg.indexed.idx == palette((want.attr >> 4) & 7) &&
                      got.attrs.blink == ((want.attr & 0x80) != 0);
      // Five cells are described at most, so that a wholly wrong screen does not flood the log;
      // the rest still count.
      if (!ok && ++mismatches <= 5) {
        ADD_FAILURE() << "cell " << row << "," << col << ": want char " << int(want.ch)
                      << " attr " << int(want.attr) << ", got U+" << std::hex << got.chars[0]
                      << " fg " << int(got.fg.indexed.idx) << " bg " << int(got.bg.indexed.idx)
                      << " blink " << got.attrs.blink;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Every character code in a spread of attributes (all 16 foregrounds, 8
// backgrounds, blink on and off).
void fill_all(Screen& screen, int salt = 0) {
  Screen::Hold hold(screen);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      // The casts keep the low 8 bits, so the character codes repeat every 256 cells. Adding the
      // row gives a repeated character another attribute: code 0 gets 1 at the first cell (i = 0,
      // row 1), and 4 when it comes round in row 4 (i = 256, 1792 + 4). A salt of 1 changes the
      // character in every cell.
      const int i = (row - 1) * kScreenCols + (col - 1) + salt;
      screen.put_cell(row, col, static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7 + row));
    }
  }
}

TEST(TerminalPainterTest, DrawsEveryCharacterAndColour) {
  Screen screen;
  fill_all(screen);
  screen.set_cursor(12, 34);
  TerminalPainter painter;
  Emulator term(25, 80);
  term.feed(painter.paint(screen, 25, 80));
  expect_shows(term, screen);
  EXPECT_EQ(term.cursor(), std::make_pair(12, 34));
  EXPECT_TRUE(term.cursor_visible);
}

TEST(TerminalPainterTest, SendsOnlyWhatChanged) {
  Screen screen;
  screen.set_window(1, 23);
  screen.write_console("\x1b[1;33mHello\x1b[23;1H\x1b[0;5;31;44mbottom row");
  TerminalPainter painter;
  Emulator term(25, 80);
  term.feed(painter.paint(screen, 25, 80));
  EXPECT_EQ(painter.paint(screen, 25, 80), "");  // nothing changed, nothing sent

  screen.write_console("\x1b[2;1H\x1b[0;32mX");
  const std::string diff = painter.paint(screen, 25, 80);
  // A move, a colour change and the X take about 20 bytes. The limit leaves room for cursor
  // handling but not for sending the 80 columns of the row again.
  EXPECT_LT(diff.size(), 40u) << diff;
  term.feed(diff);
  expect_shows(term, screen);

  screen.write_console("\r\n");  // scrolls the window: every row moves
  term.feed(painter.paint(screen, 25, 80));
  expect_shows(term, screen);
  EXPECT_EQ(term.cursor(), std::make_pair(screen.cursor_row(), screen.cursor_col()));
}

TEST(TerminalPainterTest, EveryWayACellChangesIsDrawnAfterAQuietPaint) {
  // Rows that did not change are passed over: each way of writing a cell
  // must still count as a change of its row.
  const struct {
    const char* name;
    void (*change)(Screen&);
  } cases[] = {
      {"console text", [](Screen& s) { s.write_console("\x1b[7;9Hnew text"); }},
      {"a direct cell", [](Screen& s) { s.put_cell(25, 80, 'Z', 0x4E); }},
      {"a scroll", [](Screen& s) { s.write_console("\x1b[23;1H\r\n"); }},
      {"erase to the end of the line", [](Screen& s) { s.write_console("\x1b[3;5H\x1b[K"); }},
      {"a clear", [](Screen& s) { s.write_console("\x1b[2J"); }},
      {"rows cleared", [](Screen& s) { s.clear_rows(24, 25, 0x1F); }},
      {"a restore",
       [](Screen& s) {
         Screen other;
         other.write_console("\x1b[10;10Hrestored");
         s.restore(other.save());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own screen, painter and emulator, so a row marked as changed by one case
    // cannot hide a miss in the next.
    Screen screen;
    screen.set_window(1, 23);
    fill_all(screen);
    TerminalPainter painter;
    Emulator term(25, 80);
    term.feed(painter.paint(screen, 25, 80));
    // This empty paint shows that no change is left over from the filling, so what the next paint
    // sends comes from the case alone.
    EXPECT_EQ(painter.paint(screen, 25, 80), "");
    c.change(screen);
    term.feed(painter.paint(screen, 25, 80));
    expect_shows(term, screen);
  }
}

TEST(TerminalPainterTest, AShortRunOfUnchangedCellsIsWrittenAgainRatherThanMovedOver) {
  Screen screen;
  screen.write_console("\x1b[5;1Habcdefgh\x1b[1;31mij");
  TerminalPainter painter;
  Emulator term(25, 80);
  term.feed(painter.paint(screen, 25, 80));
  // The colour reset comes first because the pen is still bright red from "ij"; A, E and J are
  // meant to be plain like the letters around them.
  screen.write_console("\x1b[0m\x1b[5;1HA\x1b[5;5HE\x1b[5;10HJ");
  const std::string diff = painter.paint(screen, 25, 80);
  // "bcd" is cheaper than a move; past "fgh" the red "i" would need a
  // change of pen both ways, so the cursor moves instead.
  EXPECT_NE(diff.find("AbcdE"), std::string::npos) << testing::PrintToString(diff);
  // The gap before J is f, g, h and i, four cells against a move of seven bytes, so by length
  // alone it would be rewritten. The colour of "i" tips the balance.
  EXPECT_NE(diff.find("\x1b[5;10H"), std::string::npos) << testing::PrintToString(diff);
  term.feed(diff);
  expect_shows(term, screen);
}

TEST(TerminalPainterTest, LargerTerminalKeepsTheRest) {
  Emulator term(30, 100);
  std::string filler;
  for (int row = 1; row <= 30; ++row) {
    // Each row is exactly filled and the next begins with a move, so the terminal does not wrap or
    // scroll.
    filler += "\x1b[" + std::to_string(row) + ";1H" + std::string(100, 'x');
  }
  term.feed(filler);
  Screen screen;
  fill_all(screen);
  TerminalPainter painter;
  term.feed(painter.paint(screen, 30, 100));
  expect_shows(term, screen);
  for (int row = 1; row <= 30; ++row) {
    // Beside the screen the filler must survive from column 81 on, below it in the whole row. An
    // erase to the end of a line or of the display would show up here.
    for (int col = row <= 25 ? 81 : 1; col <= 100; ++col) {
      ASSERT_EQ(term.cell(row, col).chars[0], uint32_t{'x'}) << row << "," << col;
    }
  }
}

TEST(TerminalPainterTest, SmallerTerminalShowsTheTopLeftWithoutScrolling) {
  Screen screen;
  fill_all(screen);
  screen.set_cursor(25, 80);  // off the small terminal
  TerminalPainter painter;
  Emulator term(20, 60);
  term.feed(painter.paint(screen, 20, 60));
  expect_shows(term, screen, 20, 60);

  // Growing the terminal draws everything again.
  Emulator bigger(25, 80);
  // The new emulator is blank, so a painter that still relied on what it sent at 20x60 would leave
  // cells missing.
  bigger.feed(painter.paint(screen, 25, 80));
  expect_shows(bigger, screen);
  EXPECT_EQ(bigger.cursor(), std::make_pair(25, 80));
}

TEST(TerminalPainterTest, CursorShownAndHiddenAsTheScreenSays) {
  Screen screen;
  TerminalPainter painter;
  Emulator term(25, 80);
  screen.show_cursor(false);
  term.feed(painter.paint(screen, 25, 80));
  EXPECT_FALSE(term.cursor_visible);
  // Drawing a cell moves the terminal's cursor; the paint must not make it visible on the way.
  screen.put_cell(3, 3, 'A', 0x1F);
  term.feed(painter.paint(screen, 25, 80));
  EXPECT_FALSE(term.cursor_visible);
  screen.show_cursor(true);
  screen.set_cursor(7, 9);
  term.feed(painter.paint(screen, 25, 80));
  EXPECT_TRUE(term.cursor_visible);
  EXPECT_EQ(term.cursor(), std::make_pair(7, 9));
}

TEST(TerminalPainterTest, ReleaseHandsBackTheTerminalAndThenRedrawsAll) {
  Screen screen;
  fill_all(screen);
  screen.show_cursor(false);
  TerminalPainter painter;
  // Five rows more than the screen has, so that release can leave the cursor below the picture, in
  // row 26.
  Emulator term(30, 80);
  term.feed(painter.paint(screen, 30, 80));
  term.feed(painter.release(30));
  EXPECT_TRUE(term.cursor_visible);
  EXPECT_EQ(term.cursor(), std::make_pair(26, 1));
  term.feed("z");
  const VTermScreenCell after = term.cell(26, 1);
  // The "z" shows which pen release left behind: painted cells have indexed colours, so a default
  // foreground means the colours were reset.
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&after.fg));

  term.feed("\x1b[2J");  // a shell cleared the terminal
  // The screen has not changed since the last paint, so a mere difference would be empty and the
  // terminal would stay blank.
  term.feed(painter.paint(screen, 30, 80));
  expect_shows(term, screen);
}

// A pipe standing in for the sysop's terminal.
class Pipe {
 public:
  // EXPECT, as the ASSERT macros return from the function and cannot be used in a constructor.
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  int in() const { return fds_[1]; }
  void close_writer() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  std::string drain(size_t at_most = SIZE_MAX) {
    std::string out;
    char buf[4096];
    // With a blocking read end the loop would hang once the pipe is empty, as the writer stays
    // open. The flag does not affect the write end.
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    while (out.size() < at_most) {
      const ssize_t n = read(fds_[0], buf, std::min(sizeof buf, at_most - out.size()));
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(TerminalRendererTest, ShowsConsoleWritesAndRingsTheBell) {
  Pipe pipe;
  TerminalRenderer renderer(pipe.in());
  Screen screen(&renderer);
  Emulator term(25, 80);
  screen.write_console("\x1b[2J\x1b[1;36mWelcome \xCD\xCD\xCD\x1b[5;10H\x1b[5;33;41m*\a");
  term.feed(pipe.drain());
  expect_shows(term, screen);
  EXPECT_EQ(term.bells, 1);
  EXPECT_EQ(term.cursor(), std::make_pair(5, 11));
  // "Welcome " fills columns 1 to 8, so the first 0xCD falls in column 9 and must appear as its
  // Unicode double line.
  EXPECT_EQ(term.cell(1, 9).chars[0], 0x2550u);
}

TEST(TerminalRendererTest, FullTerminalDropsTheRenderThenRedrawsWhole) {
  Pipe pipe;
  // Lets the loop below end with an error once the pipe is full instead of blocking. It fills the
  // pipe with NULs, which a terminal ignores, so they can be fed to the emulator later.
  fcntl(pipe.in(), F_SETFL, O_NONBLOCK);
  while (write(pipe.in(), std::string(4096, '\0').data(), 4096) > 0) {
  }
  TerminalRenderer renderer(pipe.in(), std::chrono::milliseconds(0));
  Screen screen(&renderer);
  fill_all(screen);  // cannot be written: the pipe is full
  // A full pipe is a passing state, unlike the closed descriptor in the last test, and must not
  // make the renderer give up.
  EXPECT_TRUE(renderer.usable());

  // Room for part of a render only: it is cut somewhere in the middle.
  std::string seen = pipe.drain(8192);
  // Every cell changes and neighbours differ in colour, so this render needs far more than the
  // 8192 bytes just freed.
  fill_all(screen, 1);
  screen.put_cell(1, 1, 'A', 0x4E);
  seen += pipe.drain();
  // Now there is room: everything is drawn again, whatever was cut before.
  screen.put_cell(25, 80, 'Z', 0x9F);
  seen += pipe.drain();
  Emulator term(25, 80);
  // The emulator gets the whole stream in order, the cut render included, so the redraw must also
  // recover from an escape sequence broken off in the middle.
  term.feed(seen);
  expect_shows(term, screen);
}

TEST(TerminalRendererTest, GoneTerminalIsLeftAlone) {
  Pipe pipe;
  // A duplicate is closed in place of the pipe's own descriptor, which the Pipe destructor still
  // has to close.
  const int fd = dup(pipe.in());
  TerminalRenderer renderer(fd);
  Screen screen(&renderer);
  close(fd);  // EBADF from now on
  screen.write_console("text");
  screen.bell();
  EXPECT_FALSE(renderer.usable());
  // From here on there is nothing to compare: the calls must simply return although the terminal
  // is gone.
  screen.write_console("more");
  renderer.release();
}

}  // namespace
}  // namespace dv::platform
