// Performing a miracle: the choice, the draws and their flags, the amounts,
// and where each outcome leads.
#include <gtest/gtest.h>

#include <climits>

#include "game/miracle.h"
#include "tests/game/action_test_kit.h"
#include "tests/testing/matchers.h"

namespace dv::game::testing {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

// With power and defense 1 on both sides a draw of .25 gives 0 and .75 gives 1.
constexpr float k0 = 0.25f, k1 = 0.75f;
// Amount draws for F = 9000: INT(9000 / (RND x 600)).
constexpr float kAmount60 = 0.25f, kAmount240 = 0.0625f;

// The tests script the random draws in the order perform_miracle takes them: colours for the rows
// listed, then rounds of four (MPWR, MDEF, FPWR, FDEF), then the gain amount and the loss amount.
// MDEF above FPWR raises the gain flag, MPWR above FDEF raises the loss flag, and a tie in either
// pair brings another round. A value out of place shifts the meaning of those after it.
class MiracleTest : public ActionTest {
 protected:
  void SetUp() override {
    // Both amounts come from the player's followers as they stood before the miracle. Were the
    // loss worked out after a gain of 60, a draw of .0625 would give INT(9060 / 37.5) = 241
    // instead of 240.
    g.god.FOLLOWER = 9000;
    g.god.ENEMY = "Ares";
    ares = add_god("Ares", 1000);
  }
  // Slot of Ares in the player table, valid only once SetUp has added him.
  int ares = 0;
};

// A tie in one pair redraws all four values, but a flag raised by the other pair is kept, so gain
// and loss can come from different rounds.
TEST_F(MiracleTest, FlagsRaisedBeforeATieSurviveTheRedraw) {
  keys("2\r\r");
  rng.add(colours(3));
  // Round 1: MDEF 1 > FPWR 0 raises the gain; MPWR 1 = FDEF 1 ties.
  // Round 2: MDEF 0 < FPWR 1 lowers nothing; MPWR 1 > FDEF 0 raises the loss.
  rng.add({k1, k1, k0, k1, k1, k0, k1, k0, kAmount60, kAmount240});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  // Nothing left over proves that there were exactly two rounds and one draw for each amount.
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_EQ(slot(ares).FOLLOWER, 760);
  // 9000 + 60 converted, then the growth step: + (5 + 15) / 10.
  EXPECT_EQ(g.god.FOLLOWER, 9062);
  // 20 - 5 for the miracle, then 1 + 1 + 2 from the growth step.
  EXPECT_FLOAT_EQ(g.god.ENERGY, 19);
  EXPECT_TRUE(
      in_order({"Miracles you can perform:\r\n", "( 1) - Wonder1\r\n", "( 2) - Wonder2\r\n",
                "( 3) - Wonder3\r\n", "Which number do you wish to use (ENTER aborts)? 2",
                "\r\n\r\nYou converted 60 followers!\r\nAres lost 240 of thier Aresites!\r\n",
                "Press (ENTER) to Continue"}));
  EXPECT_THAT(sent(), Not(HasText("didn't")));
}

// MDEF 0 < FPWR 1 and MPWR 0 < FDEF 1 settle both pairs in one round with no flag raised. The
// miracle still counts as performed, so the growth step follows and adds its 2 followers.
TEST_F(MiracleTest, WithoutFlagsNothingChangesButTheEnergy) {
  keys("1\r\r");
  rng.add(colours(3));
  rng.add({k0, k0, k1, k1, kAmount60, kAmount240});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(slot(ares).FOLLOWER, 1000);
  EXPECT_EQ(g.god.FOLLOWER, 9002);
  EXPECT_TRUE(in_order(
      {"You didn't gain any new followers.\r\n", "Ares didn't lose any followers.\r\n"}));
}

// The gain flag is raised here, so the conversion line appears even though the amount is 0; the
// "didn't gain" line depends on the flag, not on the amount.
TEST_F(MiracleTest, ASmallFollowingCanConvertNoOne) {
  g.god.FOLLOWER = 100;
  keys("1\r\r");
  rng.add(colours(3));
  rng.add({k0, k1, k0, k1, 0.9f, 0.9f});  // 100 / 540 rounds down to 0
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_THAT(sent(), HasText("You converted 0 followers!\r\n"));
}

// The number chosen picks the file's extension, and the story comes before the outcome lines.
TEST_F(MiracleTest, TheDescriptionFileOfTheChosenMiracleIsShown) {
  // The end-of-file mark ends the story.
  dir.put("MIRACLE.2", "\r\nThe skies open.\r\n\x1aThen they close.\r\n");
  keys("2\r\r");
  rng.add(colours(3));
  rng.add({k0, k0, k1, k1, kAmount60, kAmount60});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_TRUE(in_order({"The skies open.", "You didn't gain any new followers."}));
  EXPECT_THAT(sent(), Not(HasText("Then they close.")));
}

// One outcome in which the enemy is left with fewer than 100 followers, so a question or notice
// takes the place of the usual ending.
struct AftermathCase {
  const char* label;
  int32_t followers;  // the player's
  int32_t enemy_before;
  // One round of four, then both amounts. The amounts are drawn even when no flag is raised, so
  // the last two cases need them as well.
  std::vector<float> draws;  // after the list colours
  int32_t enemy_after;
  const char* question;
  const char* enemy_left;  // ENEMY after answering N
};
// Failures name the case by its label.
void PrintTo(const AftermathCase& c, std::ostream* os) { *os << c.label; }

class MiracleAftermathTest : public MiracleTest,
                             public ::testing::WithParamInterface<AftermathCase> {};

// All cases keep the player above 5000 followers, so the same growth of 4 energy applies to each.
// Had the miracle been charged, the result would be 19 instead of 24.
TEST_P(MiracleAftermathTest, LeadsToTheQuestionWithoutChargingEnergy) {
  const AftermathCase& c = GetParam();
  g.god.FOLLOWER = c.followers;
  slot(ares).FOLLOWER = c.enemy_before;
  // The choice, then a single N for whatever is asked; no ENTER is scripted for a closing pause.
  keys("1\rn");
  rng.add(colours(3));
  rng.add(c.draws);
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_EQ(slot(ares).FOLLOWER, c.enemy_after);
  EXPECT_THAT(sent(), HasText(c.question));
  EXPECT_EQ(g.god.ENEMY, c.enemy_left);
  // No charge: 20, then one growth step of 1 + 1 + 2 (over 5000 followers).
  EXPECT_FLOAT_EQ(g.god.ENERGY, 24);
}

// clang-format off
const AftermathCase kAftermaths[] = {
    {"Loses60Of150", 9000, 150, {k1, k0, k1, k0, kAmount60, kAmount60}, 90,
     "Your enemy less than 100 followers!\r\nWould you like to try to banish him (y/N)? ",
     "Ares"},
    // INT(5625 / (.0625 x 600)) = 150
    {"Loses150Of150", 5625, 150, {k1, k0, k1, k0, kAmount60, 0.0625f}, 0,
     "Your enemy has no more followers left!\r\n", "None"},
    {"AlreadyDead", 9000, -1, {k0, k0, k1, k1, kAmount60, kAmount60}, -1,
     "Would you like to try to kill him (y/N)? ", "None"},
    {"AlreadyInHell", 9000, 0, {k0, k0, k1, k1, kAmount60, kAmount60}, 0,
     "you must declare a new enemy to perform any more Miralces.\r\n", "None"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Outcomes, MiracleAftermathTest, ::testing::ValuesIn(kAftermaths),
                         [](const auto& info) { return std::string(info.param.label); });

// The list is shown and its colours are drawn before energy is checked. The refusal also skips the
// growth step, which is why energy and followers stay exactly as they were.
TEST_F(MiracleTest, EnergyBelowFiveStopsBeforeTheDraws) {
  g.god.ENERGY = 4;
  keys("1\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_FLOAT_EQ(g.god.ENERGY, 4);
  EXPECT_EQ(g.god.FOLLOWER, 9000);
  EXPECT_THAT(sent(),
              HasText("\r\n\r\nYou don't have enough energy to perform a Miracle!\r\n"));
}

// The lower bound is inclusive: 5 - 5 = 0 is allowed.
TEST_F(MiracleTest, EnergyOfFiveIsEnoughAndIsSpentWhole) {
  g.god.ENERGY = 5;
  keys("1\r\r");
  rng.add(colours(3));
  rng.add({k0, k0, k1, k1, kAmount60, kAmount60});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  // 0 after the miracle, then 1 + 1 + 2 from the growth step.
  EXPECT_FLOAT_EQ(g.god.ENERGY, 4);
}

// No draws are scripted, because this check comes before the list; the single ENTER answers the
// pause after the message.
TEST_F(MiracleTest, WithoutASwornEnemyNoListIsShown) {
  g.god.ENEMY = "None";
  keys("\r");
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_THAT(sent(), Not(HasText("Miracles you can perform:")));
  EXPECT_THAT(sent(), HasText("You must have a sworn enemy to perform a Miracle!\r\n"));
}

// Any name other than "None" gets as far as the list; the name is looked up among the gods only
// after a row is chosen. No round is drawn once the lookup fails.
TEST_F(MiracleTest, AnEnemyNoGodBearsIsFoundMissingOnlyAfterTheChoice) {
  g.god.ENEMY = "ares";  // names are compared exactly
  keys("1\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_TRUE(in_order({"Which number do you wish to use (ENTER aborts)? 1\r\n",
                        "You must have a sworn enemy to perform a Miracle!"}));
}

// Empty, zero, non-numeric, negative and below-one answers all count as an abort, without the
// pause or the "yet!" refusal that a row too high gets.
TEST_F(MiracleTest, AnswersThatNameNoRowReturnSilently) {
  for (const char* answer : {"\r", "0\r", "x\r", "-1", ".5", "-2", " \r"}) {
    SCOPED_TRACE(answer);
    // The line keeps everything sent, so text from the previous answer would otherwise be searched
    // too.
    fp.line.sent.clear();
    keys(answer);
    rng.add(colours(3));
    ASSERT_EQ(run(perform_miracle), End::kMenu);
    EXPECT_EQ(rng.left(), 0u);
    std::string after = sent_from("(ENTER aborts)? ");
    EXPECT_THAT(after, Not(HasText("Press (ENTER)"))) << dv::testing::visible(after);
    EXPECT_THAT(after, Not(HasText("yet!")));
  }
}

// With no keys scripted the prompt runs out of time and leaves "-1" as the response, which then
// takes the same silent way out as a typed -1.
TEST_F(MiracleTest, ATimedOutAnswerReturnsSilently) {
  rng.add(colours(3));
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(d.st.RESPONSE, "-1");
  EXPECT_THAT(sent_from("(ENTER aborts)? "), Not(HasText("Press (ENTER)")));
}

TEST_F(MiracleTest, ARowAboveTheBestIsRefusedBlinking) {
  colour_caller();
  g.god.MIRACLE = 1;
  keys("2\r\r");
  // Only rows up to the player's MIRACLE are listed, so one row needs one colour.
  rng.add(colours(1));
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_THAT(sent(), HasText("(\x1b[0m\x1b[1;37;40m 1\x1b[0m")) << "one line";
  EXPECT_THAT(sent(), Not(HasText(" 2\x1b[0m")));
  EXPECT_THAT(sent(), HasText("\x1b[1;31;40m\x1b[5;31;40mYou can't use that miracle... yet!"))
      << dv::testing::visible(sent());
}

// The player's own count is tested before the enemy's, and this ending leaves the program instead
// of returning to the menu. Followers are set to 0, respect falls to 5 and no energy is charged.
TEST_F(MiracleTest, APlayerLeftWithoutFollowersIsThrownOut) {
  struct Case {
    int32_t followers;
    int32_t enemy;
    float gain_draw;
  };
  // 0 followers converting nothing; -10 converting a negative amount, which
  // wins over an enemy without followers.
  for (const Case& c : {Case{0, 1000, 0.5f}, Case{-10, 0, 0.0001f}}) {
    SCOPED_TRACE(c.followers);
    g.god.FOLLOWER = c.followers;
    g.god.RESPECT = 30;
    slot(ares).FOLLOWER = c.enemy;
    keys("1\r\r");
    rng.add(colours(3));
    // These draws raise only the gain. For -10 followers the amount is -10 / (.0001 x 600), about
    // -167, so the count sinks further below zero before it is set to 0.
    rng.add({k0, k1, k0, k1, c.gain_draw, 0.5f});
    ASSERT_EQ(run(perform_miracle), End::kExit);
    EXPECT_EQ(g.god.FOLLOWER, 0);
    EXPECT_FLOAT_EQ(g.god.RESPECT, 5);
    EXPECT_FLOAT_EQ(g.god.ENERGY, 20);
    EXPECT_TRUE(in_order({"You lost all your followers!  What a god you are!\r\n",
                          "Come back when you can perform a real Miracle!\r\n"}));
  }
}

// Dividing by 0 x 600 has no finite result, so each amount is held at INT32_MAX. Adding that to
// 9000 would overflow, so the player's total is capped too, while 1000 - INT32_MAX still fits.
TEST_F(MiracleTest, ADivisorDrawOfZeroSaturatesBothAmounts) {
  keys("1\rn");
  rng.add(colours(3));
  rng.add({k1, k1, k0, k0, 0.0f, 0.0f});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(g.god.FOLLOWER, INT32_MAX);
  EXPECT_EQ(slot(ares).FOLLOWER, 1000 - INT32_MAX);
  EXPECT_THAT(sent(), HasText("You converted 2147483647 followers!"));
}

// Without a limit on the rounds the tie would loop for ever. After 1000 rounds the flags raised so
// far decide: MPWR 1 > FDEF 0 has raised the loss, so Ares drops from 1000 to 760.
TEST_F(MiracleTest, DrawsThatCanNeverDifferStopAfterABoundedNumberOfRounds) {
  g.miracles.slot[1].MDEFENSE = -1;  // MDEF is always 0 ...
  slot(ares).FPOWER = 0;             // ... and so is FPWR: a tie every round
  slot(ares).FDEFENSE = 0;
  keys("1\r\r");
  rng.add(colours(3));
  rng.add(std::vector<float>(4 * 1000, k1));
  rng.add({kAmount60, kAmount240});
  ASSERT_EQ(run(perform_miracle), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_EQ(slot(ares).FOLLOWER, 760);  // the loss was raised, the gain never
  EXPECT_THAT(sent(), HasText("You didn't gain any new followers."));
}

}  // namespace
}  // namespace dv::game::testing
