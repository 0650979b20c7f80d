// Declaring an enemy and an ally: who is offered and accepted, letter case,
// choosing nobody and starting over.
#include "game/enemy_ally.h"

#include <gtest/gtest.h>

#include "tests/game/action_test_kit.h"
#include "tests/testing/matchers.h"

namespace dv::game::testing {
namespace {

using dv::testing::HasText;

struct RelationCase {
  const char* label;
  void (*action)(Game&);
  std::string God::*mine;
  std::string God::*other;
  const char* prompt;
  const char* none_line;
};
// Failures name the case by its label.
void PrintTo(const RelationCase& c, std::ostream* os) { *os << c.label; }

const RelationCase kRelations[] = {
    {"enemy", declare_enemy, &God::ENEMY, &God::ALLY,
     "Who will your new enemy be (ENTER for None)? ",
     "You have elected to have no sworn enemies at this time.\r\n"},
    {"ally", declare_ally, &God::ALLY, &God::ENEMY,
     "Who will your new ally be (ENTER for None)? ",
     "\r\nYou have elected to have no sworn alliances at this time.\r\n"},
};

class RelationTest : public ActionTest, public ::testing::WithParamInterface<RelationCase> {
 protected:
  // Zeus (the player), Ares and Hera active, Hades banished, Kronos killed.
  void SetUp() override {
    add_god("Ares", 300);
    add_god("Hera", 300);
    add_god("Hades", 0);
    add_god("Kronos", -1);
    g.god.*GetParam().other = "Hera";
  }
  std::string rule17() const { return std::string(17, '\xCD') + "\r\n"; }
};

TEST_P(RelationTest, OffersOnlyActiveOthersAndStoresTheNameAsStored) {
  const RelationCase& c = GetParam();
  // The other relation, a banished, a killed god and the player himself are
  // refused; a listed name in other letter case is taken.
  keys(
      "hera\r\r"
      "hades\r\r"
      "kronos\r\r"
      "ZEUS\r\r"
      "aRES\r"
      "\r");
  rng.add(colours(5));  // one draw per shown god (Ares), five passes
  ASSERT_EQ(run(c.action), End::kMenu);
  EXPECT_EQ(g.god.*c.mine, "Ares");
  EXPECT_EQ(g.god.*c.other, "Hera");
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_TRUE(
      in_order({"You may choose:\r\n", rule17() + "Ares\r\n" + rule17() + c.prompt,
                "hera is an incorrect selection!\r\n", "hades is an incorrect selection!",
                "kronos is an incorrect selection!", "ZEUS is an incorrect selection!",
                "Ares.\r\n", "Is this correct (Y/n)? "}));
  EXPECT_THAT(sent(), HasText(std::string("Your new ") + c.label + " is Ares.\r\n"));
}

TEST_P(RelationTest, EnterThenEnterChoosesNobody) {
  const RelationCase& c = GetParam();
  g.god.*c.mine = "Ares";
  keys("\r\r");
  rng.add(colours(1));
  ASSERT_EQ(run(c.action), End::kMenu);
  EXPECT_EQ(g.god.*c.mine, "None");
  EXPECT_TRUE(
      in_order({c.prompt, std::string("\r\n") + c.none_line, "Is this alright (Y/n)? "}));
}

TEST_P(RelationTest, AnythingButYesAtAConfirmationStartsOver) {
  const RelationCase& c = GetParam();
  // "N" to the name, a timed-out confirmation of nobody, then Ares again.
  keys("ares\rn");
  fp.line.type_at(std::chrono::seconds(1), "\r");
  fp.line.type_at(std::chrono::seconds(300), "ares\ry");
  rng.add(colours(3));
  ASSERT_EQ(run(c.action), End::kMenu);
  EXPECT_EQ(g.god.*c.mine, "Ares");
  size_t passes = 0;
  for (size_t at = 0; (at = sent().find("You may choose:", at)) != std::string::npos; ++at)
    ++passes;
  EXPECT_EQ(passes, 3u);
  EXPECT_EQ(sent().find("\x0C"), 0u) << "each pass starts on a cleared screen";
}

INSTANTIATE_TEST_SUITE_P(Relations, RelationTest, ::testing::ValuesIn(kRelations),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ActionTest, EnemyListDrawsOneColourPerShownGodAndShowsItInThatColour) {
  colour_caller();
  add_god("Ares", 300);
  add_god("Hades", 0);
  add_god("Apollo", 10);
  keys("\r\r");
  rng.add({colour_draw(4), colour_draw(15)});
  ASSERT_EQ(run(declare_enemy), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_TRUE(
      in_order({in_colour(13, "You have chosen to declare a new enemy!"),
                in_colour(15, "You may choose:"), in_colour(12, std::string(17, '\xCD')),
                in_colour(4, "Ares"), in_colour(15, "Apollo")}));
}

}  // namespace
}  // namespace dv::game::testing
