// Viewing the faiths, working with the ally and showing respect.
#include "game/faiths.h"

#include <gtest/gtest.h>

#include "tests/game/action_test_kit.h"
#include "tests/testing/matchers.h"

namespace dv::game::testing {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

const std::string kRule23(23, '\xCD');
const std::string kRule29(29, '\xCD');

// The player and the banished and killed gods use up draws although they are not listed. Ares in
// slot 2 therefore shows the second draw, colour 3; drawing for shown gods alone would give him
// colour 2 and leave draws over.
TEST_F(ActionTest, FaithsListsOtherActiveGodsDrawingAColourForEverySlot) {
  colour_caller();
  add_god("Ares", 300);
  add_god("Hades", 0);
  add_god("Kronos", -1);
  keys("\r");
  // Zeus, Ares, Hades, Kronos: four draws, one line.
  rng.add({colour_draw(2), colour_draw(3), colour_draw(4), colour_draw(5)});
  ASSERT_EQ(run(view_faiths), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_TRUE(in_order(
      {in_colour(15, "Faiths and size of each:"), in_colour(12, kRule23),
       in_colour(3, "Aresites   (\x1b[0m") + in_colour(15, " 300\x1b[0m") + in_colour(3, ")"),
       in_colour(12, kRule23)}));
  EXPECT_THAT(sent(), Not(HasText("Zeusians")));
  EXPECT_THAT(sent(), Not(HasText("Hadesites")));
}

TEST_F(ActionTest, FaithsWithNoOtherActiveGodShowsOnlyTheFrame) {
  add_god("Hades", 0);
  keys("\r");
  rng.add(colours(2));
  ASSERT_EQ(run(view_faiths), End::kMenu);
  EXPECT_TRUE(in_order({"Faiths and size of each:\r\n" + kRule23 + "\r\n" + kRule23 + "\r\n"}));
}

class WorkTest : public ActionTest {
 protected:
  void SetUp() override {
    g.god.ALLY = "Hera";
    hera = add_god("Hera", 3000);
  }
  int hera = 0;
};

// The sums are 5000 + 3 x 100 and 3000 + 3 x 100. The fourth try pays nothing and leaves WORKING
// at 3, so refused tries are not counted.
TEST_F(WorkTest, WithStandardValuesBothGainAHundredThreeTimesASession) {
  for (int work = 1; work <= 3; ++work) {
    keys("\r");
    ASSERT_EQ(run(work_with_ally), End::kMenu);
  }
  EXPECT_EQ(g.god.FOLLOWER, 5300);
  EXPECT_EQ(slot(hera).FOLLOWER, 3300);
  EXPECT_TRUE(
      in_order({"\r\n\r\nYou work with your ally to gain followers...\r\n"
                "You gained  100 followers each!\r\n"}));
  // Drops the output of the three paid rounds, which would otherwise fail the check that no gain
  // is shown.
  fp.line.sent.clear();
  keys("\r");
  ASSERT_EQ(run(work_with_ally), End::kMenu);
  EXPECT_TRUE(
      in_order({"\r\n\r\nYou can't always rely on your allies.  Do some of your own "
                "work!\r\n"}));
  EXPECT_THAT(sent(), Not(HasText("You gained")));
  EXPECT_EQ(g.god.FOLLOWER, 5300);
  EXPECT_FLOAT_EQ(g.WORKING, 3);
}

// An ally at 0 or -1 is no bar to working. The gain is added to the count as it stands, so -1
// becomes 99.
TEST_F(WorkTest, AFallenAllyStillGains) {
  for (int32_t start : {0, -1}) {
    SCOPED_TRACE(start);
    g.WORKING = 0;
    slot(hera).FOLLOWER = start;
    keys("\r");
    ASSERT_EQ(run(work_with_ally), End::kMenu);
    EXPECT_EQ(slot(hera).FOLLOWER, start + 100);
  }
}

// T is both gods' followers together, 5000 + 3000. At level 3 the sum is 64000 - 40000 - 5004 =
// 18996. At level 30 the first factor grows to 60 + 2, which takes the result past 400000, and the
// cap holds it at 100000.
TEST_F(WorkTest, RaisedLevelsGainMoreUpToTheCap) {
  struct Case {
    float level;
    const char* shown;
    int32_t gain;
  };
  // (6 + 2) x T - 5 x T - (3 + 1 + 5000) with T = 8000: 18996.
  for (const Case& c : {Case{3, " 18996", 18996}, Case{30, " 100000", 100000}}) {
    SCOPED_TRACE(c.level);
    // The round before changed WORKING and both follower counts, and T depends on the counts, so
    // each case sets them anew.
    g.WORKING = 0;
    g.god.FOLLOWER = 5000;
    g.god.FIQ = slot(hera).FIQ = c.level;
    slot(hera).FOLLOWER = 3000;
    fp.line.sent.clear();
    keys("\r");
    ASSERT_EQ(run(work_with_ally), End::kMenu);
    EXPECT_EQ(g.god.FOLLOWER, 5000 + c.gain);
    EXPECT_EQ(slot(hera).FOLLOWER, 3000 + c.gain);
    EXPECT_THAT(sent(), HasText(std::string("You gained ") + c.shown + " followers each!"));
  }
}

TEST_F(WorkTest, WithoutAGodOfTheAllysNameThePlayerWorksAlone) {
  for (const char* ally : {"None", "Herakles"}) {
    SCOPED_TRACE(ally);
    g.god.ALLY = ally;
    keys("\r");
    ASSERT_EQ(run(work_with_ally), End::kMenu);
    EXPECT_EQ(slot(hera).FOLLOWER, 3000);
    // Slot 0 holds no god; a name that is not found must not end up paying followers into it.
    EXPECT_EQ(slot(0).FOLLOWER, 0);
  }
  // This is 5000 + 2 x 100, one gain for each of the two names tried.
  EXPECT_EQ(g.god.FOLLOWER, 5200);
}

class RespectTest : public ActionTest {
 protected:
  void SetUp() override {
    g.god.ENEMY = "Ares";
    add_god("Ares", 9000);
    athena = add_god("Athena", 7000);
    add_god("Pan", 10);
  }
  int athena = 0;
};

// Zeus has 5000 followers, so Ares and Athena are listed and Pan with 10 is not. Refusing Ares
// leads back to the list, hence the second pass of four draws.
TEST_F(RespectTest, TheEnemyIsListedButRefusedAndAMightierGodIsHonoured) {
  keys(
      "ares\r\r"
      "ATHENA\r\r");
  rng.add(colours(8));  // four slots, two passes
  ASSERT_EQ(run(show_respect), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_FLOAT_EQ(slot(athena).RESPECT, 8);
  EXPECT_EQ(slot(athena).FOLLOWER, 7000);
  EXPECT_FLOAT_EQ(slot(2).RESPECT, 5);
  EXPECT_EQ(g.god.FOLLOWER, 5002) << "one growth step: (5 + 20) / 10";
  EXPECT_TRUE(in_order({"Gods you may show respect to:\r\n" + kRule29 +
                            "\r\nAres    ( 9000)\r\nAthena    ( 7000)\r\n" + kRule29 +
                            "\r\nWhich god do you choose (ENTER aborts)? ares\r\n",
                        "\r\n\r\nYou may not show respect to this god!\r\n",
                        "You show respect to a mighty one: Athena.\r\n"
                        "He gains a few followers, and sends you his blessings.\r\n"}));
}

// No other god here reaches 20000, so the list is empty and even Athena is refused. The slots
// still use up colour draws, and leaving by ENTER brings no growth step.
TEST_F(RespectTest, WithNoMightierGodEveryNameIsRefusedUntilEnterAborts) {
  g.god.FOLLOWER = 20000;
  keys(
      "athena\r\r"
      "\r");
  rng.add(colours(8));
  ASSERT_EQ(run(show_respect), End::kMenu);
  EXPECT_TRUE(in_order({"Gods you may show respect to:\r\n" + kRule29 + "\r\n" + kRule29,
                        "You may not show respect to this god!"}));
  EXPECT_FLOAT_EQ(slot(athena).RESPECT, 5);
  EXPECT_EQ(g.god.FOLLOWER, 20000);
}

}  // namespace
}  // namespace dv::game::testing
