// Miracles against a god of another board: his board's latest roster is what
// the contests read, the session's own acts against him count at once, and
// what the miracle did to him is handed to the league with the database
// rewrite; at his own login he is told what gods of other boards did to him.
#include <gtest/gtest.h>

#include <string>

#include "game/data/far_act.h"
#include "game/faiths.h"
#include "game/miracle.h"
#include "game/notices.h"
#include "tests/game/action_test_kit.h"
#include "tests/game/fake_league.h"

namespace dv::game::testing {
namespace {

// With power and defense 1 on both sides a draw of .25 gives 0 and .75 gives 1.
constexpr float k0 = 0.25f, k1 = 0.75f;
// Amount draws for F = 9000: INT(9000 / (RND x 600)).
constexpr float kAmount60 = 0.25f, kAmount240 = 0.0625f;

class FarMiracle : public ActionTest {
 protected:
  void SetUp() override {
    g.god.FOLLOWER = 9000;
    g.god.ENEMY = "Ares@BETA";
    league.add("Ares", "BETA", 1000);
    g.league = &league;
  }
  FakeLeague league;
};

TEST_F(FarMiracle, TheRosterIsTheEnemyAndTheSessionsOwnActsCountAtOnce) {
  keys("2\r\r");
  rng.add(colours(3));
  rng.add({k1, k0, k1, k0, kAmount60, kAmount240});  // the loss only: 240
  rng.add(colours(3));
  // 9000 + growth 2 = 9002 followers: a divisor of 12 takes 750 of the 760 left.
  rng.add({k1, k0, k1, k0, kAmount60, 12.0f / 600});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  keys("2\rn");
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_TRUE(in_order({"Ares@BETA lost 240 of thier Aresites!", "Press (ENTER) to Continue",
                        "Ares@BETA lost 750 of thier Aresites!",
                        "Your enemy less than 100 followers!"}));
  ASSERT_EQ(g.far_acts.size(), 2u);
  EXPECT_EQ(g.far_acts[0], (FarAct{.by = "Zeus", .to = {"Ares", "BETA"}, .followers = 240}));
  EXPECT_EQ(g.far_acts[1].followers, 750);
  EXPECT_EQ(g.far_acts[1].outcome, Outcome::kNone);  // declined
  EXPECT_EQ(league.far_[0].followers, 1000);         // his board settles it
  EXPECT_TRUE(league.acts.empty());                  // not before the rewrite
}

TEST_F(FarMiracle, TheAftermathsOutcomeIsRecordedAndHandedOverWithTheRewrite) {
  league.far_[0].followers = 150;
  // Loss 60 leaves 90: the banishment question. Its contest: the attacker's
  // draw 0 against the defender's 0 gives -110 against 0, a failure, which
  // ends the session through the rewrite.
  keys("1\ry\r");
  rng.add(colours(3));
  rng.add({k1, k0, k1, k0, kAmount60, kAmount60});
  rng.add({0.0f, 0.0f});
  ASSERT_EQ(run(perform_miracle), End::kExit);
  EXPECT_NE(sent().find("You couldn't even banish the unworthy Ares@BETA!"), std::string::npos);
  ASSERT_EQ(league.acts.size(), 1u);
  EXPECT_EQ(league.acts[0], (FarAct{.by = "Zeus",
                                    .to = {"Ares", "BETA"},
                                    .followers = 60,
                                    .outcome = Outcome::kSpared,
                                    .respect = 10}));
  EXPECT_EQ(g.far_act, nullptr);
}

TEST_F(FarMiracle, ABanishmentCutsHisRespectOnce) {
  league.far_[0].followers = 150;
  keys("1\ry\r");
  rng.add(colours(3));
  rng.add({k1, k0, k1, k0, kAmount60, kAmount60});
  rng.add({0.99f, 0.0f});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  ASSERT_EQ(g.far_acts.size(), 1u);
  EXPECT_EQ(g.far_acts[0].outcome, Outcome::kBanished);
  EXPECT_EQ(g.far_acts[0].cuts, 1);
}

TEST_F(FarMiracle, AnEnemyNoRosterHoldsIsNoEnemy) {
  g.god.ENEMY = "Ares@GAMMA";  // GAMMA left the league, or never had him
  keys("1\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_TRUE(in_order({"Which number do you wish to use (ENTER aborts)? 1",
                        "You must have a sworn enemy to perform a Miracle!"}));
  EXPECT_TRUE(g.far_acts.empty());
}

TEST_F(FarMiracle, AStoredFarEnemyOnABoardThatLeftTheLeagueIsNoEnemy) {
  g.league = nullptr;  // LEAGUE.CFG removed: the name stays in USERS.DAT
  keys("1\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_TRUE(in_order({"Which number do you wish to use (ENTER aborts)? 1",
                        "You must have a sworn enemy to perform a Miracle!"}));
  EXPECT_TRUE(g.far_acts.empty());
}

TEST_F(FarMiracle, WorkWithAnAllyOfAnotherBoardIsSettledOnHisBoard) {
  g.god.ALLY = "Hera@BETA";
  league.add("Hera", "BETA", 500);
  keys("\r");
  ASSERT_EQ(run(work_with_ally), End::kMenu);
  EXPECT_TRUE(in_order(
      {"You work with your ally to gain followers...", "You gained  100 followers each!"}));
  EXPECT_EQ(g.god.FOLLOWER, 9100);
  ASSERT_EQ(g.far_acts.size(), 1u);
  EXPECT_EQ(
      g.far_acts[0],
      (FarAct{.kind = ActKind::kWork, .by = "Zeus", .to = {"Hera", "BETA"}, .followers = 100}));
}

TEST_F(FarMiracle, RespectForAMightierGodOfAnotherBoardButNotTheEnemy) {
  league.add("Hera", "BETA", 90000);
  league.far_[0].followers = 95000;  // Ares@BETA, the sworn enemy
  keys(
      "ares@beta\r\r"
      "hera\r\r");
  rng.add(colours(6));  // Zeus's slot and the two far gods, twice
  ASSERT_EQ(run(show_respect), End::kMenu);
  EXPECT_TRUE(in_order({"Ares@BETA    ( 95000)\r\nHera@BETA    ( 90000)\r\n",
                        "You may not show respect to this god!",
                        "You show respect to a mighty one: Hera@BETA.",
                        "He gains a few followers, and sends you his blessings."}));
  ASSERT_EQ(g.far_acts.size(), 1u);
  EXPECT_EQ(
      g.far_acts[0],
      (FarAct{.kind = ActKind::kRespect, .by = "Zeus", .to = {"Hera", "BETA"}, .respect = 3}));
}

TEST_F(FarMiracle, TheNoticesAreShownAtLoginOnce) {
  g.god.FGOD = "Zeusians";
  FarNotice miracle{.act = {.by = "Athena",
                            .to = {"Zeus", "ALPHA"},
                            .followers = 312,
                            .outcome = Outcome::kBanished},
                    .from_board = "BETA",
                    .lost = 312};
  FarNotice dead{.act = {.by = "Hermes", .to = {"Zeus", "ALPHA"}, .followers = 5},
                 .from_board = "GAMMA",
                 .took = false};
  FarNotice work{
      .act = {.kind = ActKind::kWork, .by = "Hera", .to = {"Zeus", "ALPHA"}, .followers = 100},
      .from_board = "BETA"};
  league.notices = {miracle, dead, work};
  keys("\r");
  ASSERT_EQ(run(league_notices), End::kMenu);
  EXPECT_TRUE(in_order({"Athena of board BETA performed a miracle against you!\r\n",
                        "You lost 312 of your Zeusians!\r\n",
                        "Then the god banished you into the Ninth Level of Hell!\r\n",
                        "Hermes of board GAMMA performed a miracle against you!\r\n",
                        "You were already dead: the miracle found nothing to take.\r\n",
                        "Hera of board BETA worked with you: you gained 100 followers!\r\n",
                        "Press (ENTER) to Continue"}));
  fp.line.sent.clear();
  ASSERT_EQ(run(league_notices), End::kMenu);
  EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace dv::game::testing
