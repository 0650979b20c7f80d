/*
 * Checks what the door's output routines send to the caller, byte for byte, and what they mirror
 * on the local screen, cell by cell. The Output fixture gives its tests a door `d` and a fake
 * platform `fp`: a test sets the session in `d.s` and the running state in `d.st`, calls a
 * routine, then reads `fp.line.sent`, `fp.screen` or the position kept in CUR_ROW and CUR_COL.
 * Sent bytes pile up from call to call, so they are cleared where the next comparison must start
 * afresh. The Markup and Attributes tests work on plain values and need no fixture.
 */
#include "door/output.h"

#include <gtest/gtest.h>

#include <string>

#include "door/blocks.h"
#include "door/clock.h"
#include "door/markup.h"
#include "tests/testing/door_fixture.h"

namespace dv::door {
namespace {

using dv::testing::visible;

const std::string E = "\x1b";
const std::string R = E + "[0m";  // the reset between pieces

// A remote ANSI colour caller on an open line, mirrored locally.
class Output : public DoorTest {
 protected:
  // Rows 1 to 23 form the scrolling session window; rows 24 and 25 stay outside it for the status
  // lines.
  Output() : DoorTest({.ansi = true}) { fp.screen.set_window(1, 23); }
  std::string sent() { return visible(fp.line.sent); }
};

struct DisplayCase {
  const char* name;
  std::string text;
  int fg, blink, markup;
  std::string expected;  // what the caller receives after the position sequence
  // Characters that take up a column, without markers or escape sequences; the cursor must advance
  // by this many.
  size_t plain_length;
};

// Colours are PC numbers, sent as ANSI ones: 12 is 8 + 4, bright red, hence "1;31", while 4 gives
// "0;31" and 2 gives "0;32". A span opens with its own colour after a reset, and the call's colour
// is sent again behind it, even when no text follows.
TEST_F(Output, DisplayRendersMarkupByteForByte) {
  const DisplayCase cases[] = {
      {"two spans", " Enter }Y} or }N} please!", 12, 0, 1,
       E + "[1;31;40m Enter " + R + E + "[1;37;40mY" + R + E + "[1;31;40m or " + R + E +
           "[1;37;40mN" + R + E + "[1;31;40m please!",
       21},
      {"blinking span", " Press (%}ENTER}) to Continue ", 4, 0, 1,
       E + "[0;31;40m Press (" + R + E + "[1;37;40m" + E + "[5;37;40mENTER" + R + E +
           "[0;31;40m) to Continue ",
       27},
      {"dimmed span", "a*}dim}b", 2, 0, 1,
       E + "[0;32;40ma" + R + E + "[0;37;40mdim" + R + E + "[0;32;40mb", 5},
      {"dimmed and blinking", "%*}x}*%@y@", 2, 0, 1,
       E + "[0;32;40m" + R + E + "[5;37;40mx" + R + E + "[0;32;40m" + R + E + "[5;36;40my" + R +
           E + "[0;32;40m",
       2},
      {"bright text blinks twice", "hi", 12, 1, 0, E + "[1;31;40m" + E + "[5;31;40mhi", 2},
      {"dark text blinks once", "hi", 4, 1, 0, E + "[5;31;40mhi", 2},
      {"blinking tail after a span", "a}b}c", 4, 1, 1,
       E + "[5;31;40ma" + R + E + "[1;37;40mb" + R + E + "[5;31;40mc", 3},
      {"unpaired marker", "a}b", 2, 0, 1, E + "[0;32;40ma}b", 3},
      {"modifiers without marker", "50% *off*", 2, 0, 1, E + "[0;32;40m50% *off*", 9},
      {"markup off", "}Y}", 2, 0, 0, E + "[0;32;40m}Y}", 3},
      {"nested span returns to the call's colour", "}a{b{c}", 2, 0, 1,
       E + "[0;32;40m" + R + E + "[1;37;40ma" + R + E + "[1;33;40mb" + R + E + "[0;32;40mc" +
           R + E + "[0;32;40m",
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fp.line.sent.clear();
    // No row or column is passed below, so the text starts at this stored position. It has to be
    // set again for each case because the call before moved the column on.
    d.st.CUR_ROW = 3;
    d.st.CUR_COL = 5;
    DIS_PLAY(d, c.text, {.fg = c.fg, .blink = c.blink, .markup = c.markup});
    EXPECT_EQ(sent(), visible(E + "[3;5f" + c.expected + R));
    // Only visible characters count: " Enter }Y} or }N} please!" shows 21, so the column goes from
    // 5 to 26.
    EXPECT_EQ(d.st.CUR_COL, static_cast<int>(5 + c.plain_length));
  }
}

// `start` counts from 1. At each position a three-character group such as "%*}" is taken whole,
// otherwise a pair such as "*}" goes. The markers of plain spans stay, which is why "%*}a}" keeps
// its last "}".
TEST(Markup, AsciimsgDeletesGroupsLeftToRight) {
  const struct {
    std::string text;
    int start;
    std::string expected;
  } cases[] = {
      {"a%}b*{c", 1, "abc"},  // a group takes its marker with it
      {"%*}a}", 1, "a}"},    {"*%@a@", 1, "a@"},
      {"*}*}", 1, "*}"},  // the group that slides in is not looked at again
      {"%*%}", 1, "%"},   // "*%}" found one position on
      {"**@", 1, "*"},    // "**" is no three-character group
      {"*@x", 2, "*@x"},  // the scan starts at `start`
      {"50%", 1, "50%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ASCIIMSG(c.text, c.start), c.expected) << c.text;
  }
}

// Unlike ASCIIMSG, render pairs the markers up. In "*}*}" the first two characters open a dimmed
// span, the second "*" is its text and the last "}" closes it, so "*" remains where ASCIIMSG
// leaves "*}".
TEST(Markup, PlainRenderingDropsOnlyTheMarkup) {
  EXPECT_EQ(render(" Enter a }Y} for }Yes} or }N} for }No} please!", 12, 0, 0, 1, -1).plain,
            " Enter a Y for Yes or N for No please!");
  EXPECT_EQ(render("*}*}", 2, 0, 0, 1, -1).plain, "*");
  EXPECT_EQ(render("}a{b{c}", 2, 0, 0, 1, -1).plain, "abc");
}

// The column is half of what is left of 80, rounded down but at least 1: 18 characters give (80 -
// 18) / 2 = 31, and 77 give 1. A text of 81 characters cannot be centred and starts at the current
// column, 7.
TEST_F(Output, DisplayCentresOnEightyColumns) {
  const struct {
    size_t length;
    int column;
  } cases[] = {{80, 1}, {79, 1}, {78, 1}, {77, 1}, {76, 2}, {18, 31}, {81, 7}};
  for (const auto& c : cases) {
    fp.line.sent.clear();
    d.st.CUR_COL = 7;
    DIS_PLAY(d, std::string(c.length, 'x'), {.fg = 7, .row = 4, .centre = 1});
    // The position sequence ends at the first "f"; the text is made of "x" so that it cannot
    // supply one.
    EXPECT_EQ(fp.line.sent.substr(0, fp.line.sent.find('f') + 1),
              E + "[4;" + std::to_string(c.column) + "f")
        << c.length;
  }
}

// A plain caller gets the bare text and the bell, with row, column and centring ignored. A
// monochrome one still gets the position and the closing reset, but neither colour nor blinking.
TEST_F(Output, DisplayForPlainAndMonochromeCallers) {
  d.s.GRAPHICS = 0;
  DIS_PLAY(d, " Enter }Y} please",
           {.fg = 12, .beep = 1, .row = 9, .col = 9, .centre = 1, .markup = 1});
  EXPECT_EQ(sent(), visible(" Enter Y please\x07"));

  fp.line.sent.clear();
  d.s.GRAPHICS = -1;
  d.s.MODE = 0;
  DIS_PLAY(d, " Enter }Y}", {.fg = 12, .bg = 4, .blink = 1, .row = 2, .col = 3, .markup = 1});
  EXPECT_EQ(sent(), visible(E + "[2;3f Enter Y" + R));
  // Without colour any request becomes bright white on black. With it, foreground and background
  // come in two halves that join into one sequence; PC background 4 is red, ANSI 41.
  ColourParts parts = GETCOLORS(d, 12, 4);
  EXPECT_EQ(parts.fgpart + parts.bgpart, E + "[1;37;40m");
  d.s.MODE = -1;
  parts = GETCOLORS(d, 12, 4);
  EXPECT_EQ(parts.fgpart, E + "[1;31;");
  EXPECT_EQ(parts.bgpart, "41m");
}

// The case change is written back into the caller's own string, so later uses see it too. Without
// case_ the string is left as it was.
TEST_F(Output, DisplayChangesTheCallersTextCase) {
  std::string text = "MiXed Case";
  DIS_PLAY(d, text, {.fg = 7, .case_ = -1});
  EXPECT_EQ(text, "mixed case");
  DIS_PLAY(d, text, {.fg = 7, .case_ = 1});
  EXPECT_EQ(text, "MIXED CASE");
  DIS_PLAY(d, text, {.fg = 7});
  EXPECT_EQ(text, "MIXED CASE");
}

TEST_F(Output, DisplayMirrorsOnTheLocalScreenWithoutTheBell) {
  DIS_PLAY(d, " Enter }Y} or }N} please!",
           {.fg = 12, .beep = 1, .row = 2, .col = 1, .markup = 1});
  // The text fills 21 columns; the blank in the 22nd shows that the bell left no character behind.
  EXPECT_EQ(fp.screen.row_text(2).substr(0, 22), " Enter Y or N please! ");
  EXPECT_EQ(fp.screen.cell(2, 2).attr, 0x0C);
  EXPECT_EQ(fp.screen.cell(2, 8).attr, 0x0F);  // Y
  // The screen's attribute ends as bright white, not as the red the text was drawn in.
  EXPECT_EQ(fp.screen.attr(), 0x0F);
  EXPECT_EQ(fp.line.sent.back(), '\x07');

  d.s.DISPLAY = 0;
  DIS_PLAY(d, "unseen", {.fg = 7, .row = 5, .col = 1});
  EXPECT_EQ(fp.screen.row_text(5).substr(0, 6), "      ");
}

// Row 30 becomes 23, the window's last, and column 99 becomes 80. A character written in column 80
// leaves the stored column there instead of moving it to 81.
TEST_F(Output, DisplayClampsThePosition) {
  DIS_PLAY(d, "x", {.fg = 7, .row = 30, .col = 99});
  EXPECT_EQ(fp.line.sent.substr(0, 8), E + "[23;80f");
  EXPECT_EQ(d.st.CUR_COL, 80);
}

// A count of zero or less does nothing. Above the last row each line end adds one to CUR_ROW and
// sets the column to 1. On row 23 the row cannot grow, and one line end is sent as two unless
// RESPONSE is a carriage return.
TEST_F(Output, LineEnds) {
  d.st.CUR_ROW = 5;
  d.st.CUR_COL = 9;
  OUT_PUT(d, 0);
  OUT_PUT(d, -2);
  EXPECT_EQ(fp.line.sent, "");
  EXPECT_EQ(d.st.CUR_COL, 9);

  OUT_PUT(d, 2);
  EXPECT_EQ(fp.line.sent, "\r\n\r\n");
  EXPECT_EQ(d.st.CUR_ROW, 7);
  EXPECT_EQ(d.st.CUR_COL, 1);

  const struct {
    std::string response;
    std::string expected;
  } at_bottom[] = {{"", "\r\n\r\n"}, {"Y", "\r\n\r\n"}, {"\r", "\r\n"}};
  for (const auto& c : at_bottom) {
    fp.line.sent.clear();
    d.st.RESPONSE = c.response;
    d.st.CUR_ROW = 23;
    OUT_PUT(d, 1);
    EXPECT_EQ(sent(), visible(c.expected)) << visible(c.response);
    EXPECT_EQ(d.st.CUR_ROW, 23);
  }
}

TEST_F(Output, LineEndAtTheBottomScrollsOnlyTheWindow) {
  // A marker below the window: it would move or vanish if the whole screen scrolled instead of
  // rows 1 to 23.
  fp.screen.put_cell(24, 1, 'S', 0x70);
  DIS_PLAY(d, "top", {.fg = 7, .row = 1, .col = 1});
  DIS_PLAY(d, "bottom", {.fg = 7, .row = 23, .col = 1, .newline = 1});
  EXPECT_EQ(fp.screen.row_text(22).substr(0, 6), "bottom");
  EXPECT_EQ(fp.screen.row_text(1).substr(0, 3), "   ");
  EXPECT_EQ(fp.screen.cell(24, 1).ch, 'S');
}

// The background is reduced to its low three bits and returned: 12 becomes 4, and 16 becomes 0.
// The colour goes out before the erase sequence because terminals commonly fill the cleared screen
// with the current background.
TEST_F(Output, ClearScreenNormalisesTheBackground) {
  const struct {
    int16_t bg, normalised;
  } cases[] = {{3, 3}, {8, 0}, {12, 4}, {15, 7}, {16, 0}, {23, 7}, {24, 0}, {31, 7}, {32, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CLRSCRN(d, c.bg), c.normalised) << c.bg;
  }
  fp.line.sent.clear();
  d.st.CUR_ROW = 9;
  EXPECT_EQ(CLRSCRN(d, 12), 4);
  EXPECT_EQ(sent(), visible(E + "[1;37;41m" + E + "[2J"));
  EXPECT_EQ(d.st.CUR_ROW, 1);
  EXPECT_EQ(d.st.CUR_COL, 1);
}

// A plain caller is cleared with a form feed, since escape sequences would show up as text. In
// monochrome the background asked for, 4, is replaced by black.
TEST_F(Output, ClearScreenForPlainCallersAndTheLocalWindow) {
  d.st.NO_STATUS = 1;  // the status rows keep what they hold
  fp.screen.put_cell(24, 1, 'S', 0x70);
  DIS_PLAY(d, "text", {.fg = 7, .row = 12, .col = 1});
  d.s.GRAPHICS = 0;
  fp.line.sent.clear();
  CLRSCRN(d, 0);
  EXPECT_EQ(fp.line.sent, "\x0c");
  EXPECT_EQ(fp.screen.row_text(12).substr(0, 4), "    ");
  EXPECT_EQ(fp.screen.cell(24, 1).ch, 'S');

  d.s.GRAPHICS = -1;
  d.s.MODE = 0;
  fp.line.sent.clear();
  CLRSCRN(d, 4);
  EXPECT_EQ(sent(), visible(E + "[1;37;40m" + E + "[2J"));
}

TEST_F(Output, ClearToEndOfLine) {
  d.st.CUR_ROW = 2;
  d.st.CUR_COL = 2;
  // Each call has one value out of range: row 24, column 0, row 0 and column 81. They must send
  // nothing.
  CLREOL(d, 24, 5, 0);
  CLREOL(d, 5, 0, 0);
  CLREOL(d, 0, 5, 0);
  CLREOL(d, 5, 81, 0);
  EXPECT_EQ(fp.line.sent, "");

  // Moving the cursor is done by displaying an empty text, which is why a colour and a reset
  // follow the position. It happens before the erase to say where it starts, and again afterwards.
  const std::string place = E + "[5;10f" + E + "[0;30;40m" + R;
  CLREOL(d, 5, 10, 1);
  EXPECT_EQ(sent(), visible(place + E + "[1;37;44m" + E + "[0K" + place));
  EXPECT_EQ(d.st.CUR_ROW, 5);
  EXPECT_EQ(d.st.CUR_COL, 10);
}

// Column 10 holds the "|", so it is erased and "keep this" survives in columns 1 to 9. Here the
// old cursor position, 3,4, comes back, whereas a remote session is left at the erased place.
TEST_F(Output, ClearToEndOfLineInALocalSession) {
  d.s.LOCALUSR = 1;
  DIS_PLAY(d, "keep this|erase this", {.fg = 7, .row = 6, .col = 1});
  d.st.CUR_ROW = 3;
  d.st.CUR_COL = 4;
  CLREOL(d, 6, 10, 0);
  EXPECT_EQ(fp.screen.row_text(6).substr(0, 20), "keep this           ");
  EXPECT_EQ(d.st.CUR_ROW, 3);
  EXPECT_EQ(d.st.CUR_COL, 4);
  EXPECT_EQ(fp.screen.cursor_row(), 3);
  EXPECT_EQ(fp.screen.cursor_col(), 4);
  EXPECT_EQ(fp.line.sent, "");
}

// Erasing three characters means going to the place, writing three blanks over them and going
// there again, since the blanks moved the cursor on.
TEST_F(Output, BackSpaceMusicAndTheBell) {
  BACK_SPACE(d, 5, 3, 10);
  EXPECT_EQ(sent(),
            visible(E + "[5;1f" + E + "[1;37;40m   " + R + E + "[5;1f" + E + "[1;37;40m" + R));
  EXPECT_EQ(d.st.CUR_COL, 1);
  fp.line.sent.clear();
  MUSIC(d, "T120 L4 C");
  EXPECT_EQ(fp.line.sent, E + "[MT120 L4 C\x0e");
}

TEST_F(Output, NothingIsSentInALocalSession) {
  d.s.LOCALUSR = 1;
  DIS_PLAY(d, "hello", {.fg = 7, .beep = 1, .newline = 1});
  CLRSCRN(d, 0);
  EXPECT_EQ(fp.line.sent, "");
}

// Handling the loss disarms the event and turns the session into a local one, so later output no
// longer goes to the dead line.
TEST_F(Output, LostCarrierWhileSendingIsHandledOnceWhenArmed) {
  d.st.AUTO_RECYCLE = 0;  // the handling returns, so the test can look on
  fp.line.drop_carrier_at(std::chrono::milliseconds(0));
  d.st.carrier_event_armed = false;
  DIS_PLAY(d, "unheard", {.fg = 7});
  EXPECT_EQ(d.st.NOCARRIER, 0);  // not armed: nothing happens

  d.st.carrier_event_armed = true;
  DIS_PLAY(d, "unheard", {.fg = 7, .newline = 1});
  EXPECT_EQ(d.st.NOCARRIER, 1);
  EXPECT_EQ(d.s.LOCALUSR, 1);
  EXPECT_FALSE(d.st.carrier_event_armed);
}

// One second is 18 timer ticks of about 54.925 ms, 988.7 ms, rounded to 989. Three seconds are 54
// ticks rounded once, 2966, not three times 989. Zero and negative values do not wait.
TEST_F(Output, DelayCountsEighteenTicksASecond) {
  DE_LAY(d, 0);
  DE_LAY(d, -1);
  EXPECT_EQ(fp.clock.total_slept().count(), 0);
  DE_LAY(d, 1);
  EXPECT_EQ(fp.clock.total_slept().count(), 989);
  DE_LAY(d, 3);
  EXPECT_EQ(fp.clock.total_slept().count(), 989 + 2966);
}

// The block letters of a text as '#' and blanks, one string per row.
std::string block_rows(const platform::Screen& screen, int row, int col, int width) {
  std::string out;
  for (int r = row; r < row + 8; ++r) {
    // Anything but the fill counts as blank, so a cell that held another character before does not
    // disturb the pattern.
    for (int c = col; c < col + width; ++c) out += screen.cell(r, c).ch == '#' ? '#' : ' ';
    out += '\n';
  }
  return out;
}

TEST_F(Output, BlockLettersFromThePcPatterns) {
  fp.screen.put_cell(2, 1, 'x', 0x07);  // a clear bit leaves the cell alone
  // Each letter takes 8 rows by 8 columns, so the second one starts at column 9.
  BIGPRINT(d, "A#", "#", 2, 1, 207);
  EXPECT_EQ(block_rows(fp.screen, 2, 1, 16),
            "  ##     ## ##  \n"
            " ####    ## ##  \n"
            "##  ##  ####### \n"
            "##  ##   ## ##  \n"
            "######  ####### \n"
            "##  ##   ## ##  \n"
            "##  ##   ## ##  \n"
            "                \n");
  EXPECT_EQ(fp.screen.cell(2, 1).ch, 'x');
  EXPECT_EQ(fp.screen.cell(2, 3).attr, 207);
  EXPECT_EQ(fp.line.sent, "");  // the caller sees nothing

  BIGPRINT(d, "I", "", 12, 1, 0x0E);
  EXPECT_EQ(fp.screen.cell(12, 2).ch, 219);  // a full block without a fill
  BIGPRINT(d, "!", "#", 24, 78, 0x0E);       // off the screen's edges: clipped
  EXPECT_EQ(fp.screen.cell(24, 80).ch, '#');
}

// Foregrounds from 16 up mean blinking, which moves to bit 7; the background sits in bits 4 to 6.
// 31 on 4 is 128 + 4 * 16 + 15 = 207. The loop shows that all 256 combinations survive the way
// there and back.
TEST(Attributes, CalcAndUncalc) {
  EXPECT_EQ(CALCATTR(31, 4), 207);
  EXPECT_EQ(CALCATTR(28, 0), 0x8C);
  for (int fg = 0; fg < 32; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      AttrColours colours = UNCALCATTR(CALCATTR(fg, bg));
      EXPECT_EQ(colours.fg, fg);
      EXPECT_EQ(colours.bg, bg);
    }
  }
}

}  // namespace
}  // namespace dv::door
