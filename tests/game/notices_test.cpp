// The login notices for a banished and a killed god.
#include "game/notices.h"

#include <gtest/gtest.h>

#include "tests/game/action_test_kit.h"
#include "tests/testing/matchers.h"

namespace dv::game::testing {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

// A count of 0 marks the banished god. Only followers and respect are reset; the energy of 20 and
// the MIRACLE of 3 must come through untouched.
TEST_F(ActionTest, ABanishedGodComesBackWith1000FollowersAndKeepsTheRest) {
  g.god.FOLLOWER = 0;
  g.god.RESPECT = 40;
  keys("\r");
  ASSERT_EQ(run(banished_notice), End::kMenu);
  EXPECT_EQ(g.god.FOLLOWER, 1000);
  EXPECT_FLOAT_EQ(g.god.RESPECT, 1);
  EXPECT_FLOAT_EQ(g.god.ENERGY, 20);
  EXPECT_FLOAT_EQ(g.god.MIRACLE, 3);
  EXPECT_TRUE(
      in_order({"\r\n\r\nAn enemy has caused you to lose all your followers!\r\n"
                "You were lucky this time...  The god only banished\r\n"
                "you from the Heavens into the Ninth Level of Hell.\r\n"
                "BE MORE CAREFUL NEXT TIME!\r\n",
                "Press (ENTER) to Continue"}));
}

// ENTER counts as yes, but any other key than Y leaves, as "x" shows. Leaving changes nothing, so
// the god still has -1 followers and stays killed.
TEST_F(ActionTest, AKilledGodChoosesToStartAgainOrToLeave) {
  struct Case {
    const char* key;
    bool plays_on;
  };
  // The text is not a real player table, so any save made by the notice would show up as a
  // difference.
  const std::string users = "the player file as it was\r\n";
  dir.put("USERS.DAT", users);
  for (const Case& c :
       {Case{"\r", true}, Case{"y", true}, Case{"n", false}, Case{"x", false}}) {
    SCOPED_TRACE(c.key);
    fp.line.sent.clear();
    // Set again on each pass, because playing on leaves 100 followers and a respect of 1.
    g.god.FOLLOWER = -1;
    g.god.RESPECT = 40;
    keys(c.key);
    ASSERT_EQ(run(killed_notice), c.plays_on ? End::kMenu : End::kExit);
    EXPECT_EQ(g.god.FOLLOWER, c.plays_on ? 100 : -1);
    EXPECT_FLOAT_EQ(g.god.RESPECT, c.plays_on ? 1 : 40);
    EXPECT_EQ(dir.get("USERS.DAT"), users);
    EXPECT_TRUE(
        in_order({"\r\n\r\nSorry, Zeus, but this god has lost all His\r\n"
                  "followers and has been killed by another god!\r\n"
                  "You will need to start from scratch with only\r\n"
                  "100 followers, or else wait until the game's reset.\r\n"
                  "Do you still wish to play (Y/n)? "}));
    // Playing on goes straight to the menu, so the one scripted key is all the notice may read.
    if (c.plays_on) {
      EXPECT_THAT(sent(), Not(HasText("Press (ENTER)")));
    }
  }
}

}  // namespace
}  // namespace dv::game::testing
