#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/data/datafiles.h"
#include "game/enrol.h"
#include "tests/game/session_fixture.h"
#include "tests/testing/matchers.h"

namespace dv::game {
namespace {

using dv::testing::HasText;

// A newcomer at the enrolment, with `gods` already in the database.
class Enrol : public SessionTest {
 protected:
  // Zeus is written even for a count below 1. He alone gets a followers' name here, the one the
  // uniqueness test collides with.
  void start(int gods) {
    remote_caller("John Smith");
    std::vector<God> list;
    list.push_back(god("Zeus", "Someone Else"));
    list.back().FGOD = "Olympians";
    for (int i = 2; i <= gods; ++i) list.push_back(god("God " + std::to_string(i), "P"));
    write_players(list);
    before_ = dir.get("USERS.DAT");
    load_players(files, g.players);
  }
  // Searches again from one character further on, so overlapping finds would count too.
  size_t count(const std::string& text) const {
    std::string all = caller_text();
    size_t n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  std::string before_;
};

TEST_F(Enrol, NamesAreUniqueWithoutRegardToCaseAndAskedAgainUntilConfirmed) {
  start(1);
  type("nn\r");                 // no documents, still playing
  type("\rZEUS\rZeus \r");      // empty and other-case names refused
  type("olympians\rTitans\r");  // so is the faith in other case
  type("x");                    // not confirmed: both names again
  type("Zeus \rTitans\r\r");    // the first round's names are free
  enrol(g);

  // The three refusals are the empty name, ZEUS and olympians. The name is asked for at the empty
  // entry, ZEUS, "Zeus " and again after the x, which makes 4; the followers' name at olympians,
  // Titans and Titans again, which makes 3. "Zeus " passes because its trailing space makes it
  // differ from Zeus.
  EXPECT_EQ(count("That name is in use by another player."), 3u);
  EXPECT_EQ(count("What name shall you be known by (30 max)? "), 4u);
  EXPECT_EQ(count("Name of your Faithful Followers (30 max)? "), 3u);
  EXPECT_THAT(line.sent, HasText("\x1b[1;1f\x1b[1;31;40mNEW PLAYER!!!\x1b[0m\r\n"));
  EXPECT_EQ(g.ID, 2);
  EXPECT_EQ(g.players.USERS, 2);
  const God expected{"Zeus ", "John Smith", 1000,     1, 5, 5, "None",
                     "None",  "",           "Titans", 1, 1, 1};
  const God& got = g.god;
  EXPECT_EQ(
      std::tie(got.UNAME, got.GNAME, got.FOLLOWER, got.MIRACLE, got.ENERGY, got.RESPECT,
               got.ENEMY, got.ALLY, got.CONDITION, got.FGOD, got.FPOWER, got.FDEFENSE, got.FIQ),
      std::tie(expected.UNAME, expected.GNAME, expected.FOLLOWER, expected.MIRACLE,
               expected.ENERGY, expected.RESPECT, expected.ENEMY, expected.ALLY,
               expected.CONDITION, expected.FGOD, expected.FPOWER, expected.FDEFENSE,
               expected.FIQ));
  EXPECT_EQ(dir.get("USERS.DAT"), before_);  // nothing is written until the quit
}

TEST_F(Enrol, TheBackgroundIsShownAndANewcomerWhoDeclinesLeavesNoTrace) {
  start(1);
  // A DOS editor's end-of-file mark ends the text: what follows is not shown.
  dir.put("HEAVENS.DOC", "In the beginning\r\n\x1aleft over\r\n");
  dir.put("PLAYER.DOC", "The commands\r\n");
  type("\r\r");  // the background, and Enter after it
  type("n");     // not the instructions
  type("N");     // not playing after all
  type("n");     // no top-ten list
  run([&] { enrol(g); });
  EXPECT_EQ(count("In the beginning"), 1u);
  EXPECT_EQ(count("left over"), 0u);
  EXPECT_EQ(count("The commands"), 0u);
  EXPECT_EQ(count("What name shall you be known by"), 0u);
  EXPECT_EQ(dir.get("USERS.DAT"), before_);
  EXPECT_EQ(dir.get("DV.BUL").substr(8, 11), " 0 ,NO NAME");  // a score of 0 never enters
}

// With 97 gods the newcomer becomes number 98. With 98 he is turned away before any name is asked
// for.
TEST_F(Enrol, TheDatabaseHoldsNinetyEightGods) {
  const struct {
    int gods;
    bool enrolled;
  } cases[] = {{97, true}, {98, false}};
  for (const auto& c : cases) {
    start(c.gods);
    // The first case leaves a name prompt in the sent text, which would spoil the count of 0
    // expected in the second.
    line.sent.clear();
    type("nn\r");
    if (c.enrolled) {
      type("Newcomer\rNew Faith\r\r");
      enrol(g);
      EXPECT_EQ(g.ID, 98);
      EXPECT_EQ(g.god.UNAME, "Newcomer");
    } else {
      type("n");
      run([&] { enrol(g); });
      EXPECT_THAT(caller_text(),
                  HasText("Sorry, but the user database is full.\r\n"
                          "You will have to wait until the game is reset in order to "
                          "play.\r\nYou may wish to ask your sysop about resetting the "
                          "game.\r\nNow sending you back to the BBS...\r\n"));
      EXPECT_EQ(count("What name shall you be known by"), 0u);
    }
    EXPECT_EQ(dir.get("USERS.DAT"), before_) << c.gods;
  }
}

}  // namespace
}  // namespace dv::game
