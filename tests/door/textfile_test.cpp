/*
 * Runs SEND, SENDANSI and DETECT_ANSI against a fake line, clock and screen, and checks the bytes
 * that reach the caller. A test writes a file to the temporary directory, queues the caller's
 * keys, makes the call and then searches what the line recorded. The record keeps growing from
 * call to call, so tests that loop over cases clear it first.
 */
#include "door/textfile.h"

#include <gtest/gtest.h>

#include "tests/testing/door_fixture.h"
#include "tests/testing/tempdir.h"

namespace dv::door {
namespace {

using std::chrono::milliseconds;
using testing::visible;

class TextFileTest : public DoorTest {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    dir_.put(name, bytes);
    return dir_ / name;
  }

  static std::string numbered_lines(int count, const std::string& first = "") {
    std::string text;
    for (int i = 1; i <= count; ++i)
      text += (i == 1 ? first : "") + "Line " + std::to_string(i) + "\r\n";
    return text;
  }

  // Overlapping matches count too. A text with a NUL must be passed as a std::string of explicit
  // length, or it would end at the NUL.
  int count(const std::string& text) const {
    int n = 0;
    for (size_t at = fp.line.sent.find(text); at != std::string::npos;
         at = fp.line.sent.find(text, at + 1)) {
      ++n;
    }
    return n;
  }

  testing::TempDir dir_;
};

const char kMorePlain[] = "Press (ENTER) to Continue or (E) to Exit";

// 50 lines make pages of 21, 21 and 8. The prompt follows the first two pages and not the last, so
// two Enter keys are enough. The blanks around the path must not keep the file from being found.
TEST_F(TextFileTest, PagesOf21LinesWithMoreBetween) {
  std::string path = write("HELP.DOC", numbered_lines(50));
  fp.line.type_at(milliseconds(10), "\r");
  fp.line.type_at(milliseconds(20), "\r");
  SEND(d, "  " + path + " ", 0, 1);
  EXPECT_EQ(count(kMorePlain), 2);
  EXPECT_EQ(count(std::string("\0\r\n", 3)), 50);
  EXPECT_EQ(count(std::string("Line 50\0\r\n", 10)), 1);
}

TEST_F(TextFileTest, AnsweringEStopsAfterThePage) {
  std::string path = write("HELP.DOC", numbered_lines(50));
  fp.line.type_at(milliseconds(10), "e");
  SEND(d, path, 0, 1);
  EXPECT_EQ(count(kMorePlain), 1);
  EXPECT_EQ(count(std::string("Line 21\0\r\n", 10)), 1);
  EXPECT_EQ(count("Line 22"), 0);
}

// 25 lines are more than one page, so the single prompt shows that the file is paged despite its
// clear-screen sequence.
TEST_F(TextFileTest, ClearScreenAloneIsNotAnAnsiScreen) {
  std::string path = write("TITLE.ANS", numbered_lines(25, "\x1b[2J"));
  fp.line.type_at(milliseconds(10), "\r");
  SEND(d, path, 0, 1);
  EXPECT_EQ(count(kMorePlain), 1);
  EXPECT_EQ(count(std::string("\0\r\n", 3)), 25);
}

TEST_F(TextFileTest, CursorMovementMakesAnAnsiScreenSentWhole) {
  // The save-cursor sequence in lower case is found on the upper-cased line.
  std::string path = write("TITLE.ANS", "\x1b[2J\x1b[s top\r\n" + numbered_lines(30));
  SEND(d, path, 0, 1);
  // The lines of an ANSI screen go out without their line breaks and with one NUL at the end, so
  // the expected tail is the lines run together plus one byte.
  std::string joined = "\x1b[2J\x1b[s top";
  for (int i = 1; i <= 30; ++i) joined += "Line " + std::to_string(i);
  ASSERT_GE(fp.line.sent.size(), joined.size() + 1);
  EXPECT_EQ(visible(fp.line.sent.substr(fp.line.sent.size() - joined.size() - 1)),
            visible(joined + std::string(1, '\0')));
  EXPECT_EQ(count(kMorePlain), 0);
  EXPECT_EQ(d.st.CUR_ROW, 23);
}

TEST_F(TextFileTest, MissingFile) {
  SEND(d, dir_ / "NOSUCH.DOC", 1, 1);
  EXPECT_EQ(visible(fp.line.sent), visible("\r\nFile not found!\a\r\n"));
  EXPECT_GE(fp.clock.monotonic(), milliseconds(1900));
}

TEST_F(TextFileTest, FileNameInAnotherCase) {
  std::string path = write("player.doc", "Hello\r\n");
  SEND(d, dir_ / "PLAYER.DOC", 0, 3);
  EXPECT_EQ(count(std::string("Hello\0\r\n", 8)), 1);
}

// Lines shown through DIS_PLAY (mode 2) reach the caller whether or not the
// sysop has the local display on.
TEST_F(TextFileTest, DisplayModeLinesReachTheCallerWithTheDisplayOff) {
  std::string path = write("NEWS.DOC", "Hello\r\nWorld\r\n");
  for (int16_t display : {-1, 0}) {
    SCOPED_TRACE(display);
    fp.line.sent.clear();
    d.s.DISPLAY = display;
    SEND(d, path, 0, 2);
    EXPECT_EQ(count("Hello"), 1);
    EXPECT_EQ(count("World"), 1);
    EXPECT_EQ(count(std::string(1, '\0')), 0);
  }
}

TEST_F(TextFileTest, RawScreenStopsAtTheCallersKey) {
  const std::string bytes(600, '#');
  std::string path = write("RAW.ANS", bytes);
  // Without a key, or with "a", all 600 bytes go out; a waiting Q or blank stops the screen before
  // its first byte.
  const std::pair<std::string, size_t> cases[] = {{"", 600}, {"a", 600}, {"Q", 0}, {" ", 0}};
  for (const auto& [typed, count] : cases) {
    fp.line.sent.clear();
    fp.line.type(typed);
    SENDANSI(d, path, 0);
    EXPECT_EQ(fp.line.sent, bytes.substr(0, count)) << "typed " << typed;
    EXPECT_EQ(fp.screen.window_bottom(), 23);
  }
}

// In the graphics fields -1 is ANSI and 0 is none. Without an answer the earlier value must stand,
// even when the caller has typed a bracket like the one in the reply.
struct DetectCase {
  const char* name;
  std::string typed_ahead;
  std::string answer;  // arrives half a second after the question
  int16_t graphics_before;
  int16_t graphics_after;
};

TEST_F(TextFileTest, DetectAnsi) {
  const DetectCase cases[] = {
      {"terminal answers", "", "\x1b[24;80R", 0, -1},
      {"nobody answers", "", "", 0, 0},
      {"drop file said ANSI", "", "", -1, -1},
      {"typed-ahead bracket discarded", "[[", "", 0, 0},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    fp.line.sent.clear();
    fp.line.clear_input();
    d.s.GRAPHICS = c.graphics_before;
    if (!c.typed_ahead.empty()) fp.line.type(c.typed_ahead);
    // The answer is timed from the clock's present reading, because earlier cases may have moved
    // the clock on.
    if (!c.answer.empty()) fp.line.type_at(fp.clock.monotonic() + milliseconds(500), c.answer);
    DETECT_ANSI(d);
    EXPECT_EQ(d.s.GRAPHICS, c.graphics_after);
    EXPECT_EQ(visible(fp.line.sent), visible(" \x1b[6n"));
    EXPECT_FALSE(fp.line.data_waiting());
  }
}

TEST_F(TextFileTest, DetectAnsiInALocalSession) {
  d.s.LOCALUSR = 1;
  DETECT_ANSI(d);
  EXPECT_EQ(d.s.GRAPHICS, -1);
  EXPECT_EQ(fp.line.sent, "");
}

}  // namespace
}  // namespace dv::door
