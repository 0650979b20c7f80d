// Enemies and allies on other boards: the league's gods offered after the
// board's own, "God@BOARD" or a name only one other board has taken, and the
// player file's 30 characters kept.
#include <gtest/gtest.h>

#include <string>

#include "game/enemy_ally.h"
#include "tests/game/action_test_kit.h"
#include "tests/game/fake_league.h"

namespace dv::game::testing {
namespace {

class FarRelation : public ActionTest {
 protected:
  void SetUp() override {
    add_god("Ares", 300);
    league.add("Hermes", "BETA", 500);
    league.add("Athena", "BETA", 500);
    league.add("Athena", "GAMMA", 500);
    league.add("Nyx", "GAMMA", 0);  // banished: neither listed nor taken
    league.add("Ares", "GAMMA", 500);
    league.add(std::string(25, 'L'), "GAMMA", 500);  // 31 with "@GAMMA"
    g.league = &league;
    rng.add(colours(200));
  }
  FakeLeague league;
};

TEST_F(FarRelation, TheListShowsTheLeaguesGodsThatFitAfterTheBoardsOwn) {
  g.god.ALLY = "Hermes@BETA";
  keys("\r\r");
  ASSERT_EQ(run(declare_enemy), End::kMenu);
  const std::string rule = std::string(17, '\xCD') + "\r\n";
  EXPECT_TRUE(in_order({rule + "Ares\r\nAthena@BETA\r\nAthena@GAMMA\r\nAres@GAMMA\r\n" + rule +
                        "Type @BOARD to see the gods of one board alone.\r\n"
                        "Who will your new enemy be (ENTER for None)? "}));
  EXPECT_EQ(sent().find("Hermes@BETA\r\n"), std::string::npos);  // the ally
  EXPECT_EQ(sent().find("Nyx"), std::string::npos);
  EXPECT_EQ(sent().find("LLLL"), std::string::npos);
}

TEST_F(FarRelation, WhatIsTakenAndWhatIsRefused) {
  const struct {
    const char* typed;
    const char* stored;  // empty: refused
  } kCases[] = {
      {"hermes@beta", "Hermes@BETA"},
      {"HERMES", "Hermes@BETA"},  // one board alone has him
      {"athena", ""},             // on two boards: say which
      {"Athena@gamma", "Athena@GAMMA"},
      {"ares", "Ares"},  // the board's own god first
      {"ares@gamma", "Ares@GAMMA"},
      {"nyx@gamma", ""},                        // banished
      {"Zeus@BETA", ""},                        // no such god there
      {"Hera@BETA", ""},                        // the ally
      {"LLLLLLLLLLLLLLLLLLLLLLLLL@GAMMA", ""},  // would not fit the player file
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    reopen_line();
    fp.line.sent.clear();
    g.god.ENEMY = "None";
    g.god.ALLY = "Hera@BETA";
    league.add("Hera", "BETA", 500);
    const bool taken = *c.stored != 0;
    // Refused: the refusal, ENTER, then nobody.
    keys(std::string(c.typed) + (taken ? "\r\r" : "\r\r\r\r"));
    ASSERT_EQ(run(declare_enemy), End::kMenu);
    EXPECT_EQ(g.god.ENEMY, taken ? c.stored : "None");
    if (taken) {
      EXPECT_NE(sent().find(std::string("Your new enemy is ") + c.stored + "."),
                std::string::npos);
    } else {
      EXPECT_NE(sent().find(std::string(c.typed) + " is an incorrect selection!"),
                std::string::npos);
    }
    league.far_.pop_back();
  }
}

TEST_F(FarRelation, AnAllyFromAnotherBoardAndOneBoardAlone) {
  g.god.ENEMY = "Athena@BETA";
  keys(
      "@gamma\r"
      "athena@beta\r\r"
      "athena@gamma\r\r");
  ASSERT_EQ(run(declare_ally), End::kMenu);
  EXPECT_EQ(g.god.ALLY, "Athena@GAMMA");
  std::string gamma = sent_from("@gamma");
  size_t refused = gamma.find("athena@beta is an incorrect selection!");
  ASSERT_NE(refused, std::string::npos);
  std::string alone = gamma.substr(0, refused);
  EXPECT_NE(alone.find("Athena@GAMMA\r\n"), std::string::npos);
  EXPECT_EQ(alone.find("@BETA\r\n"), std::string::npos);
  EXPECT_EQ(alone.find("Ares\r\n"), std::string::npos);
}

}  // namespace
}  // namespace dv::game::testing
