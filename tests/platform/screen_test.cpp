/*
 * Checks Screen, a grid of 25 rows by 80 columns that holds a character and an attribute per cell,
 * counted from 1, and takes console bytes with escape sequences. A table of cases runs through one
 * parameterised test that writes each input whole and then byte by byte to a second screen, so a
 * half-read sequence must survive between writes. The remaining tests cover scrolling inside the
 * window, positions off the screen, save and restore, clamping, and when changes reach a Renderer.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testing/case_name.h"

namespace dv::platform {
namespace {

// A run of cells on one row, going right from `col`. Blanks in `text` are compared too, so "AB "
// also proves that nothing was written after the B.
struct Span {
  int row, col;
  std::string text;
  int attr;  // -1: not checked
};

struct ConsoleCase {
  // Also goes into the generated test name and the failure trace.
  const char* name;
  std::string setup;  // written first, whole
  std::string input;  // written whole, then again byte by byte on a fresh screen
  int row, col;       // cursor afterwards
  std::vector<Span> expect;
  int attr = -1;  // current attribute afterwards; -1: not checked
};
// Failures name the case by its name.
void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

// Attributes hold the foreground in the low bits, 0x08 for bright, the background from 0x10 up and
// 0x80 for blink. Escape colours number red 1 and blue 4, the PC the reverse, so blinking red on
// blue is 0x80 + 0x10 + 0x04 = 0x94. In the tab case, the first tab goes from column 2 to 9; the
// one from column 78 stops at 80, where the C fills the last cell and the cursor wraps to row 2,
// column 1.
const ConsoleCase kConsoleCases[] = {
    {"text", "", "AB", 1, 3, {{1, 1, "AB ", 0x07}}},
    {"wraps at column 80", "\x1b[1;79H", "XYZ", 2, 2, {{1, 79, "XY", -1}, {2, 1, "Z", -1}}},
    {"cr lf", "", "A\r\nB", 2, 2, {{1, 1, "A", -1}, {2, 1, "B", -1}}},
    {"lf keeps the column", "", "AB\nC", 2, 4, {{2, 3, "C", -1}}},
    {"bs stops at column 1", "", "\bAB\bC", 1, 3, {{1, 1, "AC", -1}}},
    {"tab to the next stop",
     "",
     "A\tB\x1b[1;78H\tC",
     2,
     1,
     {{1, 9, "B", -1}, {1, 80, "C", -1}}},
    {"control codes show as glyphs", "", "\x01\x03\x1a", 1, 4, {{1, 1, "\x01\x03\x1a", -1}}},
    {"bel is no cell", "", "\aA", 1, 2, {{1, 1, "A ", -1}}},
    {"H row;col", "", "\x1b[5;10HX", 5, 11, {{5, 10, "X", -1}}},
    {"f row;col", "", "\x1b[7;3fX", 7, 4, {{7, 3, "X", -1}}},
    {"H defaults", "\x1b[9;9H", "\x1b[H", 1, 1, {}},
    {"H empty row", "\x1b[9;9H", "\x1b[;5H", 1, 5, {}},
    {"H zero is 1", "\x1b[9;9H", "\x1b[0;0H", 1, 1, {}},
    {"H clamped to the screen", "", "\x1b[99;200H", 25, 80, {}},
    {"A C", "\x1b[10;10H", "\x1b[2A\x1b[3C", 8, 13, {}},
    {"B D default 1", "\x1b[10;10H", "\x1b[B\x1b[D", 11, 9, {}},
    {"A D clamped", "\x1b[3;3H", "\x1b[99A\x1b[99D", 1, 1, {}},
    {"B C clamped", "\x1b[3;3H", "\x1b[99B\x1b[99C", 25, 80, {}},
    {"s u",
     "\x1b[4;6H",
     "\x1b[s\x1b[20;20HX\x1b[uY",
     4,
     7,
     {{4, 6, "Y", -1}, {20, 20, "X", -1}}},
    {"2J clears the window in the current colour and homes",
     "\x1b[5;5HABC\x1b[23;1HDEF",
     "\x1b[44m\x1b[2J",
     1,
     1,
     {{5, 5, "   ", 0x17}, {23, 1, "   ", 0x17}}},
    {"K erases to the line end",
     "\x1b[3;1HABCDEF",
     "\x1b[3;3H\x1b[41m\x1b[K",
     3,
     3,
     {{3, 1, "AB    ", -1}, {3, 2, "B", 0x07}, {3, 3, " ", 0x47}, {3, 80, " ", 0x47}}},
    {"0K as K", "\x1b[3;1HABCDEF", "\x1b[3;3H\x1b[0K", 3, 3, {{3, 1, "AB    ", -1}}},
    {"bright yellow", "", "\x1b[1;33mA", 1, 2, {{1, 1, "A", 0x0E}}, 0x0E},
    {"blink red on blue", "", "\x1b[5;31;44mA", 1, 2, {{1, 1, "A", 0x94}}, 0x94},
    {"colours map to the PC order",
     "",
     "\x1b[30mA\x1b[31mB\x1b[32mC\x1b[33mD\x1b[34mE\x1b[35mF\x1b[36mG\x1b[37mH",
     1,
     9,
     {{1, 1, "A", 0x00},
      {1, 2, "B", 0x04},
      {1, 3, "C", 0x02},
      {1, 4, "D", 0x06},
      {1, 5, "E", 0x01},
      {1, 6, "F", 0x05},
      {1, 7, "G", 0x03},
      {1, 8, "H", 0x07}}},
    {"bright stays across colour changes", "", "\x1b[1m\x1b[34mA", 1, 2, {{1, 1, "A", 0x09}}},
    {"0 resets", "\x1b[1;5;32;41m", "\x1b[0mA", 1, 2, {{1, 1, "A", 0x07}}, 0x07},
    {"empty m resets", "\x1b[1;32m", "\x1b[mA", 1, 2, {{1, 1, "A", 0x07}}},
    {"private sequence swallowed", "", "\x1b[?25hA", 1, 2, {{1, 1, "A ", 0x07}}},
    {"unknown final swallowed", "", "\x1b[5zA", 1, 2, {{1, 1, "A ", -1}}},
    {"two-byte escape swallowed",
     "",
     "\x1b"
     "7A",
     1,
     2,
     {{1, 1, "A ", -1}}},
    {"overlong parameters swallowed",
     "",
     "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26HA",
     1,
     2,
     {{1, 1, "A ", -1}}},
    {"huge number clamped", "", "\x1b[99999999999999999999;2HA", 25, 3, {{25, 2, "A", -1}}},
    {"broken sequence: the control byte still acts",
     "AB",
     "\x1b[3\rC",
     1,
     2,
     {{1, 1, "CB", -1}}},
    {"ff clears the window", "\x1b[5;5HABC", "\fX", 1, 2, {{1, 1, "X", -1}, {5, 5, "   ", -1}}},
};

class ConsoleTest : public ::testing::TestWithParam<ConsoleCase> {};

// Compares the cursor, the listed cells and, where asked, the current attribute. Cells the case
// does not list go unchecked.
void check(const Screen& s, const ConsoleCase& c, const char* how) {
  SCOPED_TRACE(std::string(c.name) + " (" + how + ")");
  EXPECT_EQ(s.cursor_row(), c.row);
  EXPECT_EQ(s.cursor_col(), c.col);
  for (const Span& span : c.expect) {
    for (size_t i = 0; i < span.text.size(); ++i) {
      const Cell& cell = s.cell(span.row, span.col + static_cast<int>(i));
      // The cast keeps character codes above 0x7F from comparing as negative numbers where char is
      // signed.
      EXPECT_EQ(cell.ch, static_cast<uint8_t>(span.text[i]))
          << "at " << span.row << "," << span.col + i;
      if (span.attr >= 0) {
        EXPECT_EQ(cell.attr, span.attr) << "at " << span.row << "," << span.col + i;
      }
    }
  }
  if (c.attr >= 0) {
    EXPECT_EQ(s.attr(), c.attr);
  }
}

TEST_P(ConsoleTest, WholeAndByteByByte) {
  const ConsoleCase& c = GetParam();
  Screen whole;
  // Rows 24 and 25 lie outside the window, yet cursor addressing still reaches them: the clamped H
  // case ends at row 25.
  whole.set_window(1, 23);
  whole.write_console(c.setup);
  whole.write_console(c.input);
  check(whole, c, "whole");

  Screen split;
  split.set_window(1, 23);
  split.write_console(c.setup);
  // Only the input is split. The setup goes in whole, so a failure here and not above points to
  // state lost between writes.
  for (char b : c.input) split.write_console(std::string_view(&b, 1));
  check(split, c, "byte by byte");
}

INSTANTIATE_TEST_SUITE_P(Screen, ConsoleTest, ::testing::ValuesIn(kConsoleCases),
                         [](const auto& info) {
                           // Test names must be unique within the suite; the index keeps them so
                           // even if two case names reduce to the same text.
                           return std::to_string(info.index) + "_" +
                                  dv::testing::case_name(info.param.name);
                         });

TEST(ScreenTest, LineFeedScrollsOnlyTheWindow) {
  Screen s;
  s.set_window(1, 23);
  // Markers below the window, which must stay put through both scrolls.
  s.put_cell(24, 1, 'S', 0x70);
  s.put_cell(25, 1, 'T', 0x70);
  // The line feed comes on row 23, the window's last, so every window row moves up one: "second"
  // goes from row 2 to 1 and "bottom" from 23 to 22. Blue is set just before it, so the new blank
  // row gets 0x17.
  s.write_console("\x1b[1;1Htop\x1b[2;1Hsecond\x1b[23;1Hbottom\x1b[44m\r\n");
  EXPECT_EQ(s.row_text(1).substr(0, 6), "second");
  EXPECT_EQ(s.row_text(22).substr(0, 6), "bottom");
  EXPECT_EQ(s.row_text(23), std::string(80, ' '));
  EXPECT_EQ(s.cell(23, 1).attr, 0x17);  // the new row in the current colour
  EXPECT_EQ(s.cell(24, 1), (Cell{'S', 0x70}));
  EXPECT_EQ(s.cell(25, 1), (Cell{'T', 0x70}));
  EXPECT_EQ(s.cursor_row(), 23);

  // Writing the last column of the window's bottom row wraps and scrolls.
  s.write_console("\x1b[23;80HZ");
  // Z was written on row 23; the wrap that followed scrolled it up to row 22.
  EXPECT_EQ(s.cell(22, 80).ch, 'Z');
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.cell(24, 1).ch, 'S');
}

TEST(ScreenTest, FullScreenWindowScrollsAtRow25) {
  Screen s;
  s.set_window(1, 25);
  // The line feed on row 25 moves B to row 24 and pushes the A in row 1 off the top.
  s.write_console("\x1b[1;1HA\x1b[25;1HB\n");
  EXPECT_EQ(s.cell(24, 1).ch, 'B');
  EXPECT_EQ(s.cell(1, 1).ch, ' ');
}

TEST(ScreenTest, PutCellIgnoresPositionsOffScreen) {
  Screen s;
  const SavedScreen before = s.save();
  // One step past each edge, then both coordinates negative. Reading such a position gives a
  // default Cell instead of touching the grid.
  for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}, {-5, -5}}) {
    s.put_cell(row, col, 'X', 0x4F);
    EXPECT_EQ(s.cell(row, col), Cell{}) << row << "," << col;
  }
  // Comparing the whole screen catches a write that lands elsewhere: in a flat array, an unchecked
  // row 1, column 81 would be row 2, column 1.
  EXPECT_EQ(s.save(), before);
  s.put_cell(25, 80, 'X', 0x4F);
  EXPECT_EQ(s.cell(25, 80), (Cell{'X', 0x4F}));
}

TEST(ScreenTest, SaveRestoreRoundTripsAllCells) {
  Screen s;
  s.put_cell(1, 1, 0xDB, 0x8E);
  s.put_cell(25, 80, 'z', 0x70);
  const SavedScreen saved = s.save();
  // Each saved word has the attribute in its high byte and the character in its low byte: 0x8E and
  // 0xDB give 0x8EDB.
  EXPECT_EQ(saved[0], 0x8EDB);
  // Cells are saved row by row, at (row - 1) * 80 + (col - 1). Row 25, column 80 is 24 * 80 + 79 =
  // 1999, the last one.
  EXPECT_EQ(saved[1999], 0x707A);
  // Wipes the screen so that the checks after restore() cannot pass on cells that were never
  // changed.
  s.clear_rows(1, 25, 0x17);
  EXPECT_EQ(s.cell(1, 1), (Cell{' ', 0x17}));
  s.restore(saved);
  EXPECT_EQ(s.cell(1, 1), (Cell{0xDB, 0x8E}));
  EXPECT_EQ(s.cell(25, 80), (Cell{'z', 0x70}));
  EXPECT_EQ(s.save(), saved);
}

TEST(ScreenTest, CursorAndWindowAreKeptOnScreen) {
  Screen s;
  // Row and column are clamped separately: 0 becomes 1 and 99 becomes 80.
  s.set_cursor(0, 99);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 80);
  s.set_window(0, 40);
  EXPECT_EQ(s.window_top(), 1);
  EXPECT_EQ(s.window_bottom(), 25);
  // A bottom above the top is raised to the top, giving a window of one row; the two are not
  // swapped.
  s.set_window(10, 5);
  EXPECT_EQ(s.window_top(), 10);
  EXPECT_EQ(s.window_bottom(), 10);
}

// Draws nothing and counts the calls, so a test can tell how many updates a series of changes
// caused.
class CountingRenderer : public Renderer {
 public:
  void render(const Screen&) override { ++renders; }
  void bell() override { ++bells; }
  int renders = 0;
  int bells = 0;
};

TEST(ScreenTest, ChangesReachTheRendererOnceAHoldEnds) {
  CountingRenderer r;
  // The screen is given a pointer to the renderer, so `r` is declared first and outlives it.
  Screen s(&r);
  // Each BEL rings separately, while the text of the whole write is rendered together.
  s.write_console("A\aB\a");
  EXPECT_EQ(r.bells, 2);
  EXPECT_EQ(r.renders, 1);  // one render per write
  {
    Screen::Hold outer(s);
    {
      // Holds nest: the end of this one must not render, because the outer one is still in force.
      Screen::Hold inner(s);
      for (int col = 1; col <= 8; ++col) s.put_cell(3, col, 0xDB, 0x0E);
    }
    s.set_cursor(5, 5);
    // Still the single render of the first write: eight cells and a cursor move are waiting for
    // the outer hold to end, and then arrive as one render.
    EXPECT_EQ(r.renders, 1);
  }
  EXPECT_EQ(r.renders, 2);
}

}  // namespace
}  // namespace dv::platform
