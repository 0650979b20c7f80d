// The aftermath of a miracle: the kill and banishment questions and their
// contests.
#include "game/aftermath.h"

#include <gtest/gtest.h>

#include "tests/game/action_test_kit.h"

namespace dv::game::testing {
namespace {

// Each test puts one of the two questions through run_with, then checks the player in g.god, Ares
// in his table slot and the transcript. Draws go in pairs, the player's first. kExit also stands
// for running out of scripted draws, so a lost contest has to be shown by its values and message
// as well.
class AftermathTest : public ActionTest {
 protected:
  // The player's contest sum is 20 + 1000 + 5 + 1 = 1026.
  void SetUp() override {
    g.god.FOLLOWER = 1000;
    g.god.MIRACLE = 1;
    g.god.ENEMY = "Ares";
    ares = add_god("Ares", 0);
  }
  int count(const std::string& text) const {
    int n = 0;
    for (size_t at = 0; (at = sent().find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  int ares = 0;
};

// With Ares at 0 energy and 0 followers nothing is taken off the player's draw, so 0 x 1026 stays
// exactly 0 and ties. His respect goes 60, 35, 10: a cut of 25 for each pair of draws. FOLLOWER -1
// marks a killed god; a banished one has 0.
TEST_F(AftermathTest, AKillTieCutsTheEnemysRespectAgainBeforeTheNextDraw) {
  slot(ares).ENERGY = 0;
  slot(ares).RESPECT = 60;
  keys("y\r");
  rng.add({0.0f, 0.0f});  // 0 against 0: a tie
  rng.add({0.5f, 0.0f});  // 513 against 0
  ASSERT_EQ(run_with(try_to_kill, ares), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_FLOAT_EQ(slot(ares).RESPECT, 10);
  EXPECT_EQ(slot(ares).FOLLOWER, -1);
  EXPECT_EQ(g.god.ENEMY, "None");
  // 5 + 25 for the kill. It is added before the growth step, which therefore counts 30 and not 5.
  EXPECT_FLOAT_EQ(g.god.RESPECT, 30);
  EXPECT_EQ(g.god.FOLLOWER, 1005);  // the growth step: (30 + 20) / 10
  EXPECT_TRUE(
      in_order({"Your enemy has no more followers left!\r\n"
                "Since he is now the ultimate loser,\r\n"
                "you must declare a new enemy to perform any more Miralces.\r\n"
                "Would you like to try to kill him (y/N)? y\r\n",
                "\r\n\r\nYou have eternally rid the Heavens of Ares!\r\n"
                "His Empire of Aresites is now up for grabs!\r\n"
                "The rest of the Gods look up at you in admiration!\r\n"}));
}

// Ares's range of 61 is 5 + 0 + 60 + 1, less the player's 10 followers, plus the player's energy
// of 5. The lost contest costs Ares a second 25: 60, 35, 10.
TEST_F(AftermathTest, AFailedKillAfterOneDrawCutsTheEnemysRespectTwice) {
  g.god.FOLLOWER = 10;
  g.god.ENERGY = 5;
  slot(ares).RESPECT = 60;
  keys("y\r");
  rng.add({0.0f, 0.999f});  // -5 against INT(.999 x 61) = 60
  ASSERT_EQ(run_with(try_to_kill, ares), End::kExit);
  EXPECT_FLOAT_EQ(slot(ares).RESPECT, 10);
  EXPECT_EQ(slot(ares).FOLLOWER, 0);
  EXPECT_FLOAT_EQ(slot(ares).ENERGY, 5);
  EXPECT_EQ(g.god.FOLLOWER, 0);
  EXPECT_FLOAT_EQ(g.god.ENERGY, 5);
  // Respect does not fall below 1; the player came in with 5.
  EXPECT_FLOAT_EQ(g.god.RESPECT, 1);
  EXPECT_EQ(g.god.ENEMY, "None");
  EXPECT_TRUE(
      in_order({"\r\n\r\nAres has eluded your plot to kill him!\r\n"
                "The remainder of the gods banish you to Hell.\r\n"
                "The both of you wake up surrounded by flames.\r\n"
                "Way to go, moron!\r\n"}));
}

// The first pair already wins, 513 - 5 = 508 against 0, so respect is cut once: 26 - 25 = 1.
TEST_F(AftermathTest, RespectOf26EndsAtOneAfterOneCut) {
  slot(ares).RESPECT = 26;
  keys("y\r");
  rng.add({0.5f, 0.0f});
  ASSERT_EQ(run_with(try_to_kill, ares), End::kMenu);
  EXPECT_FLOAT_EQ(slot(ares).RESPECT, 1);
}

// The question takes a single key, so x brings the whole text up again before Enter answers it. No
// draws are scripted, as neither key starts a contest.
TEST_F(AftermathTest, OtherAnswersAskAgainAndNoClearsTheEnemy) {
  keys("x\r");  // Enter counts as N
  ASSERT_EQ(run_with(try_to_kill, ares), End::kMenu);
  EXPECT_EQ(count("Your enemy has no more followers left!"), 2);
  EXPECT_EQ(g.god.ENEMY, "None");
  EXPECT_EQ(slot(ares).FOLLOWER, 0);
}

// The player's energy becomes 5 before the growth step, which then adds (15 + 5) / 10 = 2
// followers. With the earlier energy of 20 it would be 35 / 10, and the 1002 below would not hold.
TEST_F(AftermathTest, ABanishmentLeavesThePlayerWithEnergyFive) {
  slot(ares).FOLLOWER = 50;
  slot(ares).RESPECT = 30;
  keys("y\r");
  rng.add({0.9f, 0.0f});  // INT(.9 x 1026 - 55) = 868 against 0
  ASSERT_EQ(run_with(try_to_banish, ares), End::kMenu);
  EXPECT_EQ(slot(ares).FOLLOWER, 0);
  EXPECT_FLOAT_EQ(slot(ares).RESPECT, 5);
  EXPECT_FLOAT_EQ(g.god.RESPECT, 15);
  EXPECT_EQ(g.god.ENEMY, "Ares");
  // Energy 5, then the growth step: 1, and 1 more for over 1000 followers.
  EXPECT_EQ(g.god.FOLLOWER, 1002);
  EXPECT_FLOAT_EQ(g.god.ENERGY, 7);
  EXPECT_TRUE(
      in_order({"Your enemy less than 100 followers!\r\n"
                "Would you like to try to banish him (y/N)? y\r\n",
                "\r\n\r\nYou have banished Ares!\r\n"
                "You gain the respect of the gods around you.\r\n"
                "Just pray that you don't meet up with him again!\r\n"}));
}

// Energy -50 and 50 followers add up to 0, so the player's draw of 0 has nothing taken off and
// ties. The keys answer two rounds, one key each. Here n keeps the enemy, while at the kill
// question it clears him.
TEST_F(AftermathTest, ABanishmentTieAsksAgainAndNoKeepsTheEnemy) {
  slot(ares).FOLLOWER = 50;
  slot(ares).ENERGY = -50;
  keys("yn");
  rng.add({0.0f, 0.0f});  // 0 against 0
  ASSERT_EQ(run_with(try_to_banish, ares), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_EQ(count("Would you like to try to banish him (y/N)? "), 2);
  EXPECT_EQ(g.god.ENEMY, "Ares");
  EXPECT_EQ(slot(ares).FOLLOWER, 50);
}

// The 55 taken off is Ares's energy 5 plus his 50 followers. His range is 5 + 50 + 5 + 1 = 61,
// less the player's 10 followers, plus the player's energy 5, which makes 56.
TEST_F(AftermathTest, AFailedBanishmentSendsThePlayerToHell) {
  g.god.FOLLOWER = 10;
  g.god.ENERGY = 5;
  g.god.RESPECT = 30;
  slot(ares).FOLLOWER = 50;
  keys("y\r");
  rng.add({0.0f, 0.999f});  // -55 against INT(.999 x 56) = 55
  ASSERT_EQ(run_with(try_to_banish, ares), End::kExit);
  // 50 + 1000: the winner gets 1000 although the player had 10 to lose.
  EXPECT_EQ(slot(ares).FOLLOWER, 1050);
  EXPECT_FLOAT_EQ(slot(ares).RESPECT, 15);
  EXPECT_EQ(g.god.FOLLOWER, 0);
  EXPECT_FLOAT_EQ(g.god.ENERGY, 5);
  EXPECT_FLOAT_EQ(g.god.RESPECT, 5);
  EXPECT_TRUE(
      in_order({"\r\n\r\nYou neanderthal pseudo-god!\r\n"
                "You couldn't even banish the unworthy Ares!\r\n"
                "The gods that surround you toss you into Hell.\r\n"
                "Come back when you think you can handle this game!\r\n"}));
}

}  // namespace
}  // namespace dv::game::testing
