/*
 * Checks the splitting of text into lines, both by text_lines, which returns them all at once, and
 * by TextLines, which hands out one for each call of next. One table drives both: the function's
 * lines are compared, while the reader must succeed once for each of them and then refuse. Its
 * rest then tells where it stopped.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dv::platform {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, EveryLineEndAndTheEndOfFileMark) {
  const struct {
    const char* what;
    std::string text;
    Lines lines;
    // Empty when the text ran out; otherwise it starts with the 0x1A mark itself, which ends the
    // lines without being consumed.
    std::string rest;  // after the last line
  } cases[] = {
      {"CR LF", "A\r\nB\r\n", {"A", "B"}, ""},
      {"LF", "A\nB\n", {"A", "B"}, ""},
      {"lone CR", "A\rB\r", {"A", "B"}, ""},
      {"mixed, a last line without its end", "A\r\n\nB\rC", {"A", "", "B", "C"}, ""},
      {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}, ""},
      {"blanks kept", " A \r\n\r\n", {" A ", ""}, ""},
      {"empty", "", {}, ""},
      {"the mark after the last line", "A\r\n\x1a", {"A"}, "\x1a"},
      {"the mark on a line of its own", "A\r\nB\r\n\x1a\r\nC\r\n", {"A", "B"}, "\x1a\r\nC\r\n"},
      {"the mark within a line ends it", "A\r\nB\x1aZ\r\n", {"A", "B"}, "\x1aZ\r\n"},
      {"the mark first", "\x1aZ\r\n", {}, "\x1aZ\r\n"},
      {"NUL bytes are text", std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text_lines(c.text), c.lines);
    TextLines reader(c.text);
    std::string_view line;
    for (size_t n = 0; n < c.lines.size(); ++n) ASSERT_TRUE(reader.next(line));
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.rest(), c.rest);
  }
}

// What is left after some lines is the text from the next line on.
TEST(TextLines, TheRestFollowsTheLinesTaken) {
  TextLines reader("A\r\nB\rC\n");
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  // Both bytes of the CR LF are gone; an LF left behind would come back as an empty line.
  EXPECT_EQ(reader.rest(), "B\rC\n");
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "B");
  EXPECT_EQ(reader.rest(), "C\n");
}

}  // namespace
}  // namespace dv::platform
