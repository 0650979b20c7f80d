// LEAGUE.CFG: what a sysop writes, and the mistakes that stop dvleague.
#include "league/config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix/posix_files.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::league {
namespace {

using dv::testing::HasText;

// Ends with its own line break, so it can be spliced between other lines; placed between two link
// lines, it must not be counted as a link.
const char* const kCoordinator =
    "COORDINATOR 8A88E3DD7409F195FD52DB2D3CBA5D72CA6709BF1D94121BF3748801B40F6F5C\r\n";

// "hub1 hub" yields the id HUB1: case is folded and the second word is not part of the id. The run
// of spaces after BETA is skipped while the space inside "my beta" stays, and neither the blank
// line nor the closing 0x1A, the DOS end-of-file mark, becomes a link.
TEST(LeagueConfig, ReadsNameBoardInboundAndLinks) {
  LeagueConfig c = parse_config(
      std::string(
          "Northern Realms\r\nhub1 hub\r\n/var/spool/in\r\nalpha /var/spool/out/alpha\r\n") +
      kCoordinator + "BETA  /var/spool/out/my beta\r\n\r\n\x1A");
  EXPECT_EQ(c.name, "Northern Realms");
  EXPECT_EQ(c.board, "HUB1");
  EXPECT_EQ(c.inbound, "/var/spool/in");
  ASSERT_EQ(c.links.size(), 2u);
  EXPECT_EQ(c.links[0].id, "ALPHA");
  EXPECT_EQ(c.links[1].directory, "/var/spool/out/my beta");
  EXPECT_EQ(c.link("beta"), &c.links[1]);
  EXPECT_EQ(c.link("GAMMA"), nullptr);
}

TEST(LeagueConfig, MistakesNameTheirLine) {
  const struct {
    const char* text;
    const char* line;
  } kCases[] = {
      {"", "line 1"},
      {"L\r\nALPHA\r\n", "line 3"},
      {"L\r\nALPHA\r\n/in\r\n", "line 4"},
      {"L\r\nALPHA_1\r\n/in\r\nB /o\r\n", "line 2"},
      {"L\r\nTOOLONGID\r\n/in\r\nB /o\r\n", "line 2"},
      {"L\r\nALPHA HUBB\r\n/in\r\nB /o\r\n", "line 2"},
      {"L\r\nALPHA\r\n/in\r\nB\r\n", "line 4"},
      {"L\r\nALPHA\r\n/in\r\nB /o\r\nb /p\r\n", "line 5"},
      {"L\r\nALPHA\r\n/in\r\nalpha /o\r\n", "line 4"},
      {"L\r\nALPHA\r\n/in\r\nB.C /o\r\n", "line 4"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    try {
      parse_config(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
      EXPECT_THAT(e.what, HasText(c.line)) << e.what;
    }
  }
}

TEST(LeagueConfig, AFileThatCannotBeReadIsNamedWithTheReason) {
  dv::testing::TempDir dir;
  platform::posix::PosixFiles files{dir.path()};  // the game directory's
  const struct {
    const char* name;
    bool directory;  // LEAGUE.CFG made a directory, else left missing
    const char* what;
  } kCases[] = {
      {"missing", false, "LEAGUE.CFG cannot be read: No such file or directory"},
      {"a directory", true, "LEAGUE.CFG cannot be read: Is a directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both cases share one directory, so the missing file has to be tried first: once made, this
    // directory stays.
    if (c.directory) std::filesystem::create_directory(dir.path() / "LEAGUE.CFG");
    try {
      load_config(files);
      ADD_FAILURE() << "read";
    } catch (const ConfigError& e) {
      EXPECT_EQ(e.what, c.what);
    }
  }
}

}  // namespace
}  // namespace dv::league
