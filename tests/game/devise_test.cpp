// Devising a miracle: the level table and the three outcomes.
#include "game/devise.h"

#include <gtest/gtest.h>

#include "tests/game/action_test_kit.h"

namespace dv::game::testing {
namespace {

struct DeviseCase {
  int32_t followers;
  float before;
  float after;
  const char* lines;
};

const char* const kSame =
    "\r\nYou have not gained enough followers to devise a more powerful miracle.\r\n";

// Levels go by follower count: 1000 still earns level 1 and 1001 earns level 2, while level 25
// begins at exactly 1000000000. One call goes straight to the earned level, from 3 to 8 at 80000,
// and also down, from 3 to 1 at 0. A count of -1 earns level 1 too.
TEST_F(ActionTest, DevisingMovesTheBestMiracleToTheLevelTheFollowingEarns) {
  const DeviseCase cases[] = {
      {1000, 1, 1, kSame},
      {1001, 1, 2,
       "\r\n\r\nYou succeeded in devising a more powerful Miracle!\r\n"
       "Your strongest Miracle is now: Wonder2!\r\n"},
      {25000, 6, 6, kSame},
      {25001, 6, 7, "Your strongest Miracle is now: Wonder7!\r\n"},
      {50001, 7, 7, kSame},
      {80000, 3, 8, "Your strongest Miracle is now: Wonder8!\r\n"},
      {999999999, 24, 24, kSame},
      {1000000000, 24, 25, "Your strongest Miracle is now: Wonder25!\r\n"},
      {0, 3, 1,
       "\r\nYou have lost too many followers!\r\n"
       "Your most powerful Miracle is: Wonder1!\r\n"
       "GAIN MORE FOLLOWERS!\r\n"},
      {-1, 1, 1, kSame},
  };
  for (const DeviseCase& c : cases) {
    SCOPED_TRACE(c.followers);
    // The cases share one line, so earlier output must go or it could satisfy the text check at
    // the end.
    fp.line.sent.clear();
    g.god.FOLLOWER = c.followers;
    g.god.MIRACLE = c.before;
    keys("\r");
    ASSERT_EQ(run(devise_miracle), End::kMenu);
    EXPECT_FLOAT_EQ(g.god.MIRACLE, c.after);
    EXPECT_EQ(g.god.FOLLOWER, c.followers) << "no growth step here";
    EXPECT_TRUE(in_order({c.lines, "Press (ENTER) to Continue"}));
  }
}

}  // namespace
}  // namespace dv::game::testing
