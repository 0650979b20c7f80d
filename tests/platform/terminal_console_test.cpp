#include "platform/posix/terminal_console.h"

#include <gtest/gtest.h>

namespace dv::platform {
namespace {

TEST(TerminalConsole, PcColoursBecomeSgrSequences) {
  const struct {
    int colour;
    const char* sgr;
  } cases[] = {
      {2, "\x1b[0;32;40m"},      {3, "\x1b[0;36;40m"},      {4, "\x1b[0;31;40m"},
      {6, "\x1b[0;33;40m"},      {7, "\x1b[0;37;40m"},      {11, "\x1b[0;1;36;40m"},
      {12, "\x1b[0;1;31;40m"},   {13, "\x1b[0;1;35;40m"},   {14, "\x1b[0;1;33;40m"},
      {15, "\x1b[0;1;37;40m"},   {28, "\x1b[0;1;5;31;40m"}, {1, "\x1b[0;34;40m"},
  };
  for (const auto& c : cases) EXPECT_EQ(sgr_for_colour(c.colour), c.sgr) << c.colour;
}

}  // namespace
}  // namespace dv::platform
