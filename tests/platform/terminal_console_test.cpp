#include "platform/posix/terminal_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace dv::platform {
namespace {

TEST(TerminalConsole, PcColoursBecomeSgrSequences) {
  const struct {
    int colour;
    const char* sgr;
  } cases[] = {
      {2, "\x1b[0;32;40m"},    {3, "\x1b[0;36;40m"},      {4, "\x1b[0;31;40m"},
      {6, "\x1b[0;33;40m"},    {7, "\x1b[0;37;40m"},      {11, "\x1b[0;1;36;40m"},
      {12, "\x1b[0;1;31;40m"}, {13, "\x1b[0;1;35;40m"},   {14, "\x1b[0;1;33;40m"},
      {15, "\x1b[0;1;37;40m"}, {28, "\x1b[0;1;5;31;40m"}, {1, "\x1b[0;34;40m"},
  };
  for (const auto& c : cases) EXPECT_EQ(sgr_for_colour(c.colour), c.sgr) << c.colour;
}

std::string drain(int fd) {
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<size_t>(n));
  return out;
}

// Piped in and out, as a script runs the utility: no escape sequences, each
// answer echoed after its prompt, CR LF and a last line without its end read.
TEST(TerminalConsole, PipedInputAndOutput) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const std::string typed = "5\r\nY\n\xE2\x95\x90\nQ";
  ASSERT_EQ(::write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(in[1]);
  {
    TerminalConsole console(in[0], out[1], true);
    std::string line;
    console.print(14, "Your selection? ");
    ASSERT_TRUE(console.read_line(line));
    EXPECT_EQ(line, "5");
    ASSERT_TRUE(console.read_line(line));
    EXPECT_EQ(line, "Y");
    ASSERT_TRUE(console.read_line(line));
    EXPECT_EQ(line, "\xCD");  // typed as UTF-8, held as CP437
    ASSERT_TRUE(console.read_line(line));
    EXPECT_EQ(line, "Q");
    EXPECT_FALSE(console.read_line(line));
    console.print(12, " \xCD\xCD\a\n");
    console.clear();
  }
  ::close(out[1]);
  EXPECT_EQ(drain(out[0]),
            "Your selection? 5\nY\n\xE2\x95\x90\nQ\n \xE2\x95\x90\xE2\x95\x90\n\n");
  ::close(in[0]);
  ::close(out[0]);
}

}  // namespace
}  // namespace dv::platform
