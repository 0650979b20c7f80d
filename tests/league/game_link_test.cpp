// The league as the game asks it: nothing without LEAGUE.CFG; with it the
// other boards' active gods, the addressee rules and the queued letter.
#include "league/game_link.h"

#include <gtest/gtest.h>

#include "league/state.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/fakes.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::league {
namespace {

using dv::testing::HasText;

using Addressee = game::LeagueLink::Addressee;

// The board is split off at the last "@", which is how "Mi@st@gamma" finds the god "Mi@st" at
// GAMMA. A board that is named is binding: "Ares@GAMMA" finds nobody, although the only Ares is at
// ALPHA. An empty god or board name matches nobody either.
TEST(FindAddressee, GodAtBoardOrANameOnlyOneBoardHas) {
  const std::vector<Addressee> gods = {
      {"Ares", "ALPHA"}, {"Hermes", "ALPHA"}, {"Hermes", "GAMMA"}, {"Mi@st", "GAMMA"}};
  const struct {
    const char* typed;
    const char* board;  // "" when nobody
  } kCases[] = {
      {"ares", "ALPHA"},         {"ARES@alpha", "ALPHA"}, {"Ares@GAMMA", ""},
      {"Hermes", ""},            // on two boards: the board must be named
      {"hermes@gamma", "GAMMA"}, {"Mi@st@gamma", "GAMMA"}, {"Zeus", ""},
      {"@ALPHA", ""},            {"Ares@", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    auto found = find_addressee(gods, c.typed);
    EXPECT_EQ(found ? found->board : "", c.board);
  }
}

// Without the file the result is null, not a link with no gods, so a caller has to test the
// pointer before using it.
TEST(GameLink, NoLeagueConfigurationNoLink) {
  dv::testing::TempDir dir;
  platform::posix::PosixFiles files{dir.path()};
  dv::testing::FakeClock clock;
  EXPECT_EQ(open_game_link(files, clock), nullptr);
}

TEST(GameLink, ListsOtherBoardsActiveGodsAndQueuesCarriableLetters) {
  dv::testing::TempDir dir;
  platform::posix::PosixFiles files{dir.path()};
  dv::testing::FakeClock clock;
  // The directories "in" and "out" are not created: the game's side of the league works from the
  // state file and does not need the mailer's directories.
  dir.put("LEAGUE.CFG",
          "Realms\r\nBETA\r\nin\r\nALPHA out\r\nCOORDINATOR "
          "8A88E3DD7409F195FD52DB2D3CBA5D72CA6709BF1D94121BF3748801B40F6F5C\r\n");
  LeagueState s;
  s.board("ALPHA").gods = {{"Ares", "", 10, 1, 0, Standing::kActive},
                           {"Gone", "", 0, 1, 0, Standing::kBanished}};
  save_state(files, s);
  auto link = open_game_link(files, clock);
  ASSERT_NE(link, nullptr);
  auto gods = link->gods();
  ASSERT_EQ(gods.size(), 1u);
  EXPECT_EQ(gods[0].god, "Ares");
  game::Message m;
  m.FROMGOD = "Zeus";
  // Message counts its lines from 1 and the queued letter from 0, so this text turns up in
  // line[0]. The control character becomes a space, which gives two in a row.
  m.LINE[1] = "bell\x07 here";
  link->queue(m, gods[0]);
  // Read again from disk, which shows that queue() saves the letter at once and does not hold it
  // in the link.
  LeagueState after = load_state(files);
  ASSERT_EQ(after.queued.size(), 1u);
  EXPECT_EQ(after.queued[0].line[0], "bell  here");
  EXPECT_EQ(after.queued[0].to_board, "ALPHA");
  EXPECT_EQ(link->bulletin(), "");
  dir.put("LEAGUE.CFG", "Realms\r\nBETA\r\n");  // broken: the league goes quiet
  EXPECT_TRUE(link->gods().empty());
  EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText("LEAGUE.CFG line 3"));
}

}  // namespace
}  // namespace dv::league
