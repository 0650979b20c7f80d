// Banishing a god: the confirmations, the choice, the statistics screen and
// the contest with its two outcomes.
#include "game/banish.h"

#include <gtest/gtest.h>

#include "tests/game/action_test_kit.h"
#include "tests/testing/matchers.h"

namespace dv::game::testing {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

// Zeus, the caller, plays from g.god, so tests set and check his values there; slot 1 keeps the
// 5000 followers it was built with. Hades lands in slot 2 and Hermes in slot 3. With 0 followers
// Hades counts as already banished, which leaves Hermes as the one god the list may offer.
class BanishTest : public ActionTest {
 protected:
  void SetUp() override {
    g.god.FOLLOWER = 10000;
    add_god("Hades", 0);
    hermes = add_god("Hermes", 5001);
  }
  // The search moves on by one character after each hit, so overlapping matches would be counted
  // too.
  int count(const std::string& text) const {
    int n = 0;
    for (size_t at = 0; (at = sent().find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  int hermes = 0;
};

// The loser's respect drops by 25 but not below 1: 25.5 would leave 0.5 and becomes 1, 26 leaves
// exactly 1, and 40 leaves 15. Half of 5001 counts as 2500, while half of 1001 is raised to 1000.
struct SuccessCase {
  int32_t followers;
  float respect;
  const char* gained;  // as the message shows it
  float respect_after;
};

TEST_F(BanishTest, TheWinnerGainsHalfTheLosersFollowersButAtLeast1000) {
  const SuccessCase cases[] = {
      {1, 5, "1000", 1},     {1001, 25, "1000", 1},  {5001, 25.5f, "2500", 1},
      {5001, 26, "2500", 1}, {8000, 40, "4000", 15},
  };
  // The cases share one game, so each has to reset what the contest before it changed: both gods'
  // followers and respect, Hermes's energy and the transcript.
  for (const SuccessCase& c : cases) {
    SCOPED_TRACE(c.followers);
    g.god.FOLLOWER = 10000;
    g.god.RESPECT = 5;
    slot(hermes).FOLLOWER = c.followers;
    slot(hermes).RESPECT = c.respect;
    // A beaten god's energy is set to 5, which is also what Hermes starts with; 9 makes the change
    // visible.
    slot(hermes).ENERGY = 9;
    fp.line.sent.clear();
    // The first y needs no Enter, the name does, the second y starts the contest and the last
    // Enter answers the closing pause. run() reports unread keys, so the script must match the
    // prompts exactly.
    keys("yhermes\ry\r");
    // One colour draw serves Hermes's line in the list and must come before the two contest draws,
    // the attacker's first and the defender's second.
    rng.add(colours(1));
    rng.add({0.99f, 0.0f});
    ASSERT_EQ(run(banish_enemy), End::kMenu);
    EXPECT_EQ(rng.left(), 0u);
    EXPECT_EQ(slot(hermes).FOLLOWER, 0);
    EXPECT_FLOAT_EQ(slot(hermes).ENERGY, 5);
    EXPECT_FLOAT_EQ(slot(hermes).RESPECT, c.respect_after);
    EXPECT_FLOAT_EQ(g.god.RESPECT, 15);
    int gained = std::stoi(c.gained);
    EXPECT_TRUE(
        in_order({"\r\n\r\nYou did it!  You banished Hermes!\r\n"
                  "You have gained the respect of a few more gods!\r\n"
                  "But more importantly, you have converted  " +
                  std::string(c.gained) + "\r\nof Hermes's followers!  You now have  " +
                  std::to_string(10000 + gained) + "!\r\n"}));
  }
}

// Zeus has only 10 followers, yet Hermes still receives the full minimum, 500 + 1000 = 1500.
// Zeus's respect, 25.5 less 25, is raised to 1, and his energy stays at 20, unlike that of a
// beaten defender.
TEST_F(BanishTest, AFailedAttackerHandsOverAtLeast1000AndIsBanished) {
  g.god.FOLLOWER = 10;
  g.god.RESPECT = 25.5f;
  slot(hermes).FOLLOWER = 500;
  keys("yhermes\ry\r");
  rng.add(colours(1));
  rng.add({0.0f, 0.5f});  // -505 against INT(.5 x 521) = 260
  ASSERT_EQ(run(banish_enemy), End::kExit);
  EXPECT_EQ(slot(hermes).FOLLOWER, 1500);
  EXPECT_FLOAT_EQ(slot(hermes).RESPECT, 15);
  EXPECT_EQ(g.god.FOLLOWER, 0);
  EXPECT_FLOAT_EQ(g.god.RESPECT, 1);
  EXPECT_FLOAT_EQ(g.god.ENERGY, 20);
  EXPECT_TRUE(
      in_order({"\r\n\r\nYou know you shouldn't have tried this!\r\n"
                "You are now the laughing stock of the Heavens!\r\n"
                "And to top it all off, YOU have now been banished!\r\n"
                "The next thing you know, you find yourself in Hell.\r\n"}));
}

struct RankCase {
  const char* label;
  int32_t my_followers;
  int32_t their_followers;
  bool enemy, ally;
  // r1 is the attacker's draw; r2 is the fraction of the defender's sum that counts before the
  // relation multiplies it.
  float r1, r2;
  bool wins;
  const char* note;
};
// Failures name the case by its label.
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.label; }

// The player's sum is 20 + F + 5 + 1; Hermes has energy 5, respect 50 and
// miracle 1.
const RankCase kRanks[] = {
    // 29 against INT(.2 x 66) = 13, times 2 or 3.
    {"Neither", 1000, 990, false, false, 0.999f, 0.2f, true, "None."},
    {"AllyTripled", 1000, 990, false, true, 0.999f, 0.2f, false,
     "You have sworn an alliance with this god!"},
    {"Enemy", 1000, 990, true, false, 0.999f, 0.2f, true, "This god is your sworn enemy!"},
    {"EnemyWinsOverAlly", 1000, 990, true, true, 0.999f, 0.2f, true,
     "This god is your sworn enemy!"},
    // -15 against INT(.5 x -9914) x 3: tripling a negative value makes it smaller.
    {"FarBiggerAttacker", 10000, 10, false, true, 0.0f, 0.5f, true,
     "You have sworn an alliance with this god!"},
};

// BanishTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BanishRankTest : public BanishTest, public ::testing::WithParamInterface<RankCase> {};

// In the first four rows 13 doubled is 26, still under 29, but tripled it is 39, so only the plain
// ally holds out. In the last row INT(.5 x -9914) is -4957, tripled -14871, which is below -15,
// and the attacker wins despite the alliance.
TEST_P(BanishRankTest, TheDefendersValueIsWeightedByTheRelation) {
  const RankCase& c = GetParam();
  g.god.FOLLOWER = c.my_followers;
  g.god.MIRACLE = 1;
  slot(hermes).FOLLOWER = c.their_followers;
  slot(hermes).RESPECT = 50;
  if (c.enemy) g.god.ENEMY = "Hermes";
  if (c.ally) g.god.ALLY = "Hermes";
  // The name is typed in capitals here and in small letters elsewhere; both must find Hermes.
  keys("yHERMES\ry\r");
  rng.add(colours(1));
  rng.add({c.r1, c.r2});
  ASSERT_EQ(run(banish_enemy), c.wins ? End::kMenu : End::kExit);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_TRUE(in_order({"Miscellaneous Notes: ", std::string(c.note) + "\r\n"}));
  EXPECT_EQ(slot(hermes).FOLLOWER == 0, c.wins);
  // The extra reproach belongs to a lost attack on an ally; an ally who is beaten must not bring
  // it up.
  bool extra = sent().find("Especially against an ally, Zeus!\r\n") != std::string::npos;
  EXPECT_EQ(extra, !c.wins && c.ally);
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Ranks, BanishRankTest, ::testing::ValuesIn(kRanks),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BanishTest, TheStatisticsScreenPlacesEachItem) {
  colour_caller();
  slot(hermes).RESPECT = 25.5f;
  keys("yhermes\rn");
  rng.add(colours(1));
  ASSERT_EQ(run(banish_enemy), End::kMenu);
  // Builds a whole 80-column row from texts placed at columns counted from 1. Comparing full rows
  // also catches stray characters between the items.
  auto row = [&](std::initializer_list<std::pair<int, std::string>> items) {
    std::string r(80, ' ');
    for (const auto& [col, text] : items) r.replace(col - 1, text.size(), text);
    return r;
  };
  const std::string rule15(15, '\xCD');
  EXPECT_EQ(fp.screen.row_text(2), row({{28, "Statistical Information:"}}));
  EXPECT_EQ(fp.screen.row_text(4), row({{15, "Zeus"}, {41, "Hermes"}}));
  EXPECT_EQ(fp.screen.row_text(5), row({{15, rule15}, {41, rule15}}));
  EXPECT_EQ(fp.screen.row_text(6),
            row({{1, "Followers:"}, {16, "Zeusians"}, {42, "Hermesites"}}));
  // Numbers carry a leading blank for the sign, so they start one column before the names and the
  // digits line up with them at 16 and 42.
  EXPECT_EQ(fp.screen.row_text(7), row({{1, "Number of:"}, {15, " 10000"}, {41, " 5001"}}));
  EXPECT_EQ(fp.screen.row_text(8),
            row({{1, "Miracle  :"}, {16, "Wonder3"}, {42, "Not Disclosed"}}));
  EXPECT_EQ(fp.screen.row_text(9), row({{1, "Energy   :"}, {15, " 20"}, {41, " 5"}}));
  EXPECT_EQ(fp.screen.row_text(10), row({{1, "Respect  :"}, {15, " 5"}, {41, " 25.5"}}));
  EXPECT_EQ(fp.screen.row_text(11), row({{1, "Miscellaneous Notes: None."}}));
  EXPECT_EQ(fp.screen.row_text(15), row({{1, "Do you still wish to attempt this (y/N)? n"}}));
  EXPECT_THAT(sent(), HasText("\x1b[4;41f" + in_colour(14, "Hermes")));
  EXPECT_THAT(sent(), HasText("\x1b[11;22f" + in_colour(7, "\x1b[0m") + in_colour(14, "None.")))
      << dv::testing::visible(sent_from("\x1b[11;22f"));
}

TEST_F(BanishTest, TheFirstQuestionEndsTheCommandUnlessAnsweredYes) {
  struct Case {
    const char* key;
    const char* reply;
  };
  for (const Case& c :
       {Case{"n", "I didn't think you would!\r\n"}, Case{"\r", "I didn't think you would!\r\n"},
        Case{"x", " Enter Y or N please!\r\n"}}) {
    SCOPED_TRACE(c.key);
    fp.line.sent.clear();
    // The added Enter is for the pause that follows each of the three replies.
    keys(std::string(c.key) + "\r");
    ASSERT_EQ(run(banish_enemy), End::kMenu);
    EXPECT_TRUE(
        in_order({"since all gods who aren't dead or already in Hell still have "
                  "followers!\r\n\r\nDo you still wish to attempt this (y/N)? ",
                  c.reply, "Press (ENTER) to Continue"}));
    EXPECT_THAT(sent(), Not(HasText("Gods who may be banished:")));
  }
}

TEST_F(BanishTest, RefusedNamesShowTheListAgainAndEnterAborts) {
  // The player's own god and a banished god cannot be chosen.
  keys(
      "y"
      "zeus\r\r"
      "hades\r\r"
      "\r");
  // Three showings of the list with one line each. A line for Zeus or Hades would need a further
  // draw.
  rng.add(colours(3));
  ASSERT_EQ(run(banish_enemy), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_EQ(count("That god either doesn't exist or can't be chosen!\r\n"), 2);
  EXPECT_EQ(count("Gods who may be banished:"), 3);
  EXPECT_TRUE(in_order_loose({"Gods who may be banished:\r\n" + std::string(25, '\xCD') +
                              "\r\nHermes\r\n" + std::string(25, '\xCD') +
                              "\r\nWho will it be this time (ENTER to abort)? zeus"}));
  EXPECT_EQ(count("\x0C"), 1) << "the list comes again on the same screen";
  EXPECT_EQ(slot(hermes).FOLLOWER, 5001);
}

// The x brings the statistics back without a pause or a new list, hence the single colour draw;
// Enter then takes the default N and nothing changes.
TEST_F(BanishTest, OtherAnswersAtTheSecondQuestionShowTheStatisticsAgain) {
  keys("yhermes\rx\r");
  rng.add(colours(1));
  ASSERT_EQ(run(banish_enemy), End::kMenu);
  EXPECT_EQ(count("Statistical Information:"), 2);
  EXPECT_EQ(slot(hermes).FOLLOWER, 5001);
}

}  // namespace
}  // namespace dv::game::testing
