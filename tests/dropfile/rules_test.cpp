/*
 * Exercises the small rules the drop-file readers share: cutting text into lines, turning text
 * into numbers, ports and logon minutes, finding files whatever their case, and setting names in
 * mixed case. Most tests are tables of input and expected result, run directly on a string or a
 * new DoorSession. The file tests use a scratch directory, and the one for CHECKSYSLOC adds a fake
 * platform to observe screen and clock. Errors are checked by number and by the line value the
 * caller passed in.
 */
#include "dropfile/rules.h"

#include <gtest/gtest.h>

#include "dropfile/dropfiles.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "tests/dropfile/dropfile_testing.h"
#include "tests/testing/fakes.h"

namespace dv::dropfile {
namespace {

using dv::testing::visible;
using testing::spit;
using testing::TempDir;

// The count asked for is also the count returned: missing lines come back empty and surplus ones
// are dropped. Stripping takes blanks but not NUL bytes, and CR LF counts as one line end, not
// two.
TEST(SplitLines, LineEndsAndDamagedText) {
  const std::string huge(100000, 'x');
  const struct {
    std::string text;
    std::vector<std::string> lines;  // the first three lines
  } cases[] = {
      {"A\r\nB\r\nC\r\n", {"A", "B", "C"}},
      {"A\rB\rC", {"A", "B", "C"}},         // CR alone
      {"A\nB\nC\n", {"A", "B", "C"}},       // LF alone, as Unix boards write
      {"A\r\n\r\nC", {"A", "", "C"}},       // an empty line stays a line
      {"  A  \r\n B\r\n", {"A", "B", ""}},  // blanks stripped, missing empty
      {"no line end at all", {"no line end at all", "", ""}},
      {"", {"", "", ""}},
      {"\r", {"", "", ""}},
      {std::string("A\0B\r\n\0\r\n", 8), {std::string("A\0B", 3), std::string(1, '\0'), ""}},
      {huge + "\r\n" + huge, {huge, huge, ""}},
      {"A\r\nB\x1A"
       "C\r\nD\r\n",
       {"A", "B", ""}},  // Ctrl-Z ends a DOS text file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_lines(c.text, 3, true), c.lines) << visible(c.text.substr(0, 40));
  }
  // With stripping off, the blanks on both sides stay part of the line.
  EXPECT_EQ(split_lines(" A \r\n", 1, false), std::vector<std::string>{" A "});
  EXPECT_EQ(split_lines("A\r\nB\r\nC\r\n", 2, true), (std::vector<std::string>{"A", "B"}));
}

// What follows the first two lines, counted as split_lines counts them.
TEST(LinesAfter, TheBytesPastTheWrittenLines) {
  const struct {
    std::string text;
    std::string after;
  } cases[] = {
      {"A\r\nB\r\nC\r\n", "C\r\n"},
      {"A\rB\nC  \n\nD", "C  \n\nD"},
      {"A\r\nB", ""},
      {"A\r\n", ""},
      {"", ""},
      {"A\r\nB\r\n\x1a", "\x1a"},
      {"A\x1a"
       "B\r\nC\r\n",
       "\x1a"
       "B\r\nC\r\n"},  // a mark within the lines: from it on
  };
  for (const auto& c : cases) {
    // Comparing in visible form lets a failure show which control byte differs.
    EXPECT_EQ(visible(std::string(lines_after(c.text, 2))), visible(c.after))
        << visible(c.text);
  }
}

// Text that is no number gives 0, and digits count up to the first other character. Halves go to
// the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values out of range stop at the limit of the
// type: 99999 becomes 32767 in 16 bits but fits in 32.
TEST(NumberRules, NumberPortAndLogonTime) {
  const struct {
    const char* text;
    int16_t n16;
    int32_t n32;
  } numbers[] = {
      {"", 0, 0},        {"abc", 0, 0},           {"42", 42, 42},
      {" -7 ", -7, -7},  {"2.5", 2, 2},           {"3.5", 4, 4},
      {"12abc", 12, 12}, {"99999", 32767, 99999}, {"-99999999999", -32768, INT32_MIN}};
  for (const auto& c : numbers) {
    EXPECT_EQ(number16(c.text), c.n16) << c.text;
    EXPECT_EQ(number32(c.text), c.n32) << c.text;
  }
  // With the line given by "/FD" or "/H", a high port (a board writing the
  // socket's descriptor there) is that line; port 0 is still the console.
  const struct {
    const char* port;
    bool line_given;
    int16_t comport;
    bool console;
  } ports[] = {
      {"COM1", false, 1, false},   {"COM2:", false, 2, false},   {"COM15", false, 15, false},
      {"COM0:", false, 0, true},   {"COM16", false, 0, true},    {"COM", false, 0, true},
      {"2", false, 2, false},      {"", false, 0, true},         {"X", false, 0, true},
      {"COM16:", true, 16, false}, {"COM255", true, 255, false}, {"COM3", true, 3, false},
      {"COM0:", true, 0, true},    {"", true, 0, true}};
  // Without a given line, ports 1 to 15 are accepted, and 16 falls back to 0, the console. A
  // console result also overwrites BAUDCONN with "LOCAL" and sets LOCALUSR, so each row needs its
  // own session.
  for (const auto& c : ports) {
    DoorSession s;
    s.LINE_GIVEN = c.line_given ? 1 : 0;
    s.PORTNAME = c.port;
    s.BAUDCONN = "2400";
    EXPECT_EQ(apply_port_rule(s), c.console) << c.port;
    EXPECT_EQ(s.COMPORT, c.comport) << c.port;
    EXPECT_EQ(s.BAUDCONN, c.console ? "LOCAL" : "2400") << c.port;
    EXPECT_EQ(s.LOCALUSR, c.console ? 1 : 0) << c.port;
  }
  // Hours times 60 plus minutes: 23 * 60 + 59 = 1439, the last minute of a day. Empty text counts
  // as midnight.
  EXPECT_EQ(logon_minutes("09:05"), 545);
  EXPECT_EQ(logon_minutes("23:59"), 1439);
  EXPECT_EQ(logon_minutes(""), 0);
}

// Upper-casing changes the directories in the path as well as the file name, so the lookup has to
// ignore case in each part of it.
TEST(ReadLines, FindsTheBoardsLowerCaseFile) {
  TempDir dir;
  spit(dir / "node1/door.sys", "COM1:\r\n2400\r\n");
  // The configured path is upper-cased, the board wrote lower case.
  std::string upper = platform::upper(dir / "node1/door.sys");
  platform::posix::PosixFiles files;
  EXPECT_EQ(read_lines(files, upper, 2, true, 30), (std::vector<std::string>{"COM1:", "2400"}));
  try {
    // The last argument only travels along: it comes back as the line of the error, which lets a
    // caller be told apart by its number.
    read_lines(files, dir / "NODE1/MISSING.SYS", 2, true, 30);
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.line(), 30);
  }
}

// The message and the three-second wait come before the exception leaves the function, so the test
// can inspect them after catching it.
TEST(CheckSysloc, MissingFileShowsTheErrorAndStops) {
  dv::testing::FakePlatform fp;
  TempDir dir;
  try {
    CHECKSYSLOC(fp.p, dir / "DOOR.SYS", 30);
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.line(), 30);
  }
  // substr counts columns from 0 and cell from 1, so 19 and 20 are the same place. The mask keeps
  // the foreground colour, 12, which is light red.
  EXPECT_EQ(fp.screen.row_text(19).substr(19, 27), "Error reading System File!!");
  EXPECT_EQ(fp.screen.cell(19, 20).attr & 0x0F, 12);
  EXPECT_EQ(fp.clock.total_slept(), std::chrono::seconds(3));

  // A second platform is needed because the first already has the message on its screen and three
  // seconds on its clock.
  dv::testing::FakePlatform quiet;
  spit(dir / "door.sys", "x");
  CHECKSYSLOC(quiet.p, dir / "DOOR.SYS", 30);
  EXPECT_EQ(quiet.clock.total_slept(), std::chrono::seconds(0));
  EXPECT_EQ(quiet.screen.row_text(19), std::string(80, ' '));
}

// A letter is raised at the start of each run of letters and lowered inside it; digits, hyphens
// and apostrophes end a run, hence "R2D2". A closing Roman numeral stays in capitals only after
// two earlier words: "BOB JONES IV" keeps IV, "JONES IV" does not.
TEST(NameCase, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"JOHN O'BRIEN-SMITH", "John O'Brien-Smith"},
      {"MCDONALD", "Mcdonald"},
      {"r2d2", "R2D2"},
      {"mary-jane DE LA CRUZ", "Mary-Jane De La Cruz"},
      {"BOB JONES IV", "Bob Jones IV"},
      {"john smith iii", "John Smith III"},
      {"JONES IV", "Jones Iv"},
      {"Smith Ii", "Smith Ii"},
      {"BOB JONES IVY", "Bob Jones Ivy"},
      {"\x8E"
       "BC",
       "\x8E"
       "Bc"},  // a byte above 127 is no letter and ends the run
      {"", ""},
  };
  for (const auto& c : cases) {
    // NAMECASE changes its argument in place and needs a copy; NAMECASE2, checked after the loop,
    // returns the result and leaves its input alone.
    std::string name = c.in;
    NAMECASE(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
  const std::string original = "BOB JONES IV";
  EXPECT_EQ(NAMECASE2(original), "Bob Jones IV");
  EXPECT_EQ(original, "BOB JONES IV");
}

}  // namespace
}  // namespace dv::dropfile
