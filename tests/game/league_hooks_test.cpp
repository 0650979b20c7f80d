// The game with a league: other boards' gods in the letter list and as
// addressees, and the league top ten offered after the board's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/action_kit.h"
#include "game/ending.h"
#include "game/league_link.h"
#include "game/letters.h"
#include "tests/game/action_test_kit.h"
#include "tests/game/fake_league.h"

namespace dv::game::testing {
namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" in "aaa"
// gives 2.
size_t count_of(const std::string& s, const std::string& text) {
  size_t n = 0;
  for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
  return n;
}

class LeagueLetters : public ActionTest {
 protected:
  // Hermes lives both here and on GAMMA while Ares lives on ALPHA alone, so the tests can tell a
  // local match from a far one. The base starts empty: any byte in it later is a letter stored
  // locally.
  void SetUp() override {
    add_god("Hermes", 300);
    league.add("Ares", "ALPHA", 500);
    league.add("Hermes", "GAMMA", 500);
    g.league = &league;
    dir.put("MESSAGES.DAT", "");
  }
  FakeLeague league;
};

TEST_F(LeagueLetters, TheListShowsLeagueGodsAfterTheLocalOnesAndALetterIsQueued) {
  // One line of text, a blank line to end it, then the addressee in lower case; the queued letter
  // must bear the names as the league spells them.
  keys("Hi there\r\rares@alpha\r\r");
  rng.add(colours(4));  // two local slots, two league gods
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_TRUE(
      in_order({"Send message to:\r\n" + std::string(17, '\xCD') +
                    "\r\nHermes\r\nAres@ALPHA\r\nHermes@GAMMA\r\n" + std::string(17, '\xCD') +
                    "\r\nType @BOARD to see the gods of one board alone.\r\n"
                    "Who will you send it to",
                "Message Sent!\r\n"}));
  ASSERT_EQ(league.queued.size(), 1u);
  EXPECT_EQ(league.queued[0].to.god, "Ares");
  EXPECT_EQ(league.queued[0].to.board, "ALPHA");
  EXPECT_EQ(league.queued[0].m.FROMGOD, "Zeus");
  EXPECT_EQ(league.queued[0].m.LINE[1], "Hi there");
  EXPECT_EQ(dir.get("MESSAGES.DAT"), "");
}

TEST_F(LeagueLetters, ALocalGodsNameStaysLocalAndAFarNameAloneReachesItsBoard) {
  const struct {
    const char* typed;
    bool local;
    const char* board;
  } kCases[] = {
      {"hermes", true, ""},  // a god here and on GAMMA: the one here
      {"Hermes@gamma", false, "GAMMA"},
      {"ARES", false, "ALPHA"},  // no god here bears it
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    league.queued.clear();
    dir.put("MESSAGES.DAT", "");
    keys(std::string("note\r\r") + c.typed + "\r\r");
    rng.add(colours(4));
    ASSERT_EQ(run(send_messenger), End::kMenu);
    // The letter lands in exactly one place: the base for a local god, the queue for a far one.
    EXPECT_EQ(dir.get("MESSAGES.DAT").empty(), !c.local);
    // An ASSERT, since queued[0] below must not be read from an empty queue.
    ASSERT_EQ(league.queued.size(), c.local ? 0u : 1u);
    if (!c.local) {
      EXPECT_EQ(league.queued[0].to.board, c.board);
    }
  }
}

TEST_F(LeagueLetters, ABanishedLocalGodsNameIsNotSentToAFarNamesake) {
  // With no followers Ares is banished here, yet his name still shadows the Ares on ALPHA: a bare
  // "ares" is refused, not sent there.
  add_god("Ares", 0);
  // The second list fills the screen: one more key lets it go on.
  keys("note\r\rares\r\r\r\r\r");
  // Three local slots and two league gods make five draws a list, and the refusal brings the list
  // up a second time.
  rng.add(colours(5 + 5));
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_TRUE(league.queued.empty());
  EXPECT_NE(sent().find("ares is an incorrect selection!"), std::string::npos);
}

// A league of fifty boards: the forty-nine others with a hundred gods each.
class BigLeague : public ActionTest {
 protected:
  // Adds 49 x 100 = 4900 gods, far more than a screen holds, named alike on each board so that
  // only the board tells one G5 from another. The 400 draws are meant for the few screens a test
  // lets through, not for the whole list.
  void SetUp() override {
    for (int b = 1; b <= 49; ++b) {
      char board[8];
      std::snprintf(board, sizeof board, "B%02d", b);
      for (int i = 0; i < 100; ++i) league.add("G" + std::to_string(i), board, 500);
    }
    g.league = &league;
    dir.put("MESSAGES.DAT", "");
    rng.add(colours(400));
  }
  // The plain caller's prompt between two screens.
  static std::string more() {
    return std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit";
  }
  size_t count(const std::string& text) const {
    size_t n = 0;
    for (size_t at = sent().find(text); at != std::string::npos; at = sent().find(text, at + 1))
      ++n;
    return n;
  }
  FakeLeague league;
};

TEST_F(BigLeague, TheListPausesEveryScreenAndEStopsIt) {
  keys(
      "hi\r\r"
      "\r"
      "e"
      "\r\r");  // one screen on, stop at the second, abort
  ASSERT_EQ(run(send_messenger), End::kMenu);
  // One prompt was answered with ENTER, the other with E; a third would mean that E did not stop
  // the list.
  EXPECT_EQ(count(more()), 2u);
  // No screen shows more lines than the window holds before its pause.
  std::string list = sent_from("Send message to:");
  size_t first = list.find(more());
  EXPECT_LE(count_of(list.substr(0, first), "\r\n"), 22u);
  EXPECT_TRUE(in_order_loose(
      {"G0@B01\r\n", more(), "\x0c", more(),
       std::string(17, '\xCD') + "\r\nType @BOARD to see the gods of one board alone.",
       "Who will you send it to (ENTER to abort)? ", "Message aborted!"}));
  EXPECT_EQ(sent().find("@B02"), std::string::npos);  // two screens hold less than a board
}

TEST_F(BigLeague, AtBoardListsThatBoardAloneAndALetterReachesIt) {
  // The first E stops the full list, the second stops the list of B07 at its own pause; only then
  // is the addressee typed.
  keys(
      "hi\r\r"
      "e"
      "@b07\r"
      "e"
      "g5@b07\r"
      "\r");
  ASSERT_EQ(run(send_messenger), End::kMenu);
  // The first "@b07" is the echo of the typed answer, as the lists spell boards in capitals, so
  // this holds just the output after the narrowing.
  std::string again = sent_from("@b07");
  EXPECT_TRUE(
      texts_in_order(again, {"\x0c", "Send message to:", "G0@B07\r\nG1@B07\r\n", more()}));
  EXPECT_EQ(again.find("@B01"), std::string::npos);
  EXPECT_EQ(again.find("Zeus"), std::string::npos);
  ASSERT_EQ(league.queued.size(), 1u);
  EXPECT_EQ(league.queued[0].to.god, "G5");
  EXPECT_EQ(league.queued[0].to.board, "B07");
}

TEST_F(BigLeague, AnUnknownBoardIsAnIncorrectSelection) {
  // E ends the first list; the refusal takes an ENTER and shows the list anew, so a second E and a
  // bare ENTER are needed to abort.
  keys(
      "hi\r\r"
      "e"
      "@NOWHERE\r\r"
      "e"
      "\r\r");
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_TRUE(in_order({"@NOWHERE is an incorrect selection!", "Message aborted!"}));
}

// The end of a session with the board's own list declined.
class LeagueTopTen : public ActionTest {
 protected:
  void SetUp() override {
    colour_caller();
    d.st.EXENAME = "DV";
    d.s.NAME = "Sam Caller";
    g.league = &league;
  }
  FakeLeague league;
};

// The bytes from the clear screen before `question` to its end.
std::string question_bytes(const std::string& sent, const std::string& question) {
  // An absent question gives an empty string. A present one must have a clear screen before it, or
  // rfind returns npos and substr throws.
  size_t at = sent.find(question);
  if (at == std::string::npos) return "";
  size_t clear = sent.rfind("\x1b[2J", at);
  return sent.substr(clear, at + question.size() - clear);
}

TEST_F(LeagueTopTen, TheQuestionFollowsTheLocalOneInTheSameFormAndShowsTheBulletin) {
  std::string bulletin;
  for (int i = 1; i <= 14; ++i) bulletin += "line " + std::to_string(i) + "\r\n";
  league.bulletin_ = bulletin;
  // N declines the board's own list, and the bare ENTER takes the capital Y of the league
  // question.
  keys("n\r\r");
  ASSERT_EQ(run(end_session), End::kExit);
  const std::string local = "                Would you like to see the Top Ten List? [Y/n] > ";
  const std::string far = "               Would you like to see the League Top Ten? [Y/n] > ";
  std::string local_form = question_bytes(sent(), local);
  std::string far_form = question_bytes(sent(), far);
  // Both must be found first: on an empty form the subtraction of sizes below would wrap round,
  // and two empty prefixes would compare equal.
  ASSERT_FALSE(local_form.empty());
  ASSERT_FALSE(far_form.empty());
  EXPECT_EQ(far_form.substr(0, far_form.size() - far.size()),
            local_form.substr(0, local_form.size() - local.size()));
  EXPECT_LT(sent().find(local), sent().find(far));
  // Colours go by the place of a line, not its text: the first is in 15, the second in 10, the
  // fourth in 12, the fifth in 11. The news below follows the same order.
  EXPECT_TRUE(
      in_order({far, in_colour(15, "line 1"), in_colour(10, "line 2"), in_colour(12, "line 4"),
                in_colour(11, "line 5"), in_colour(14, "line 14")}));
}

TEST_F(LeagueTopTen, NDeclinesAndAMissingBulletinIsSaidSo) {
  keys("nn");
  ASSERT_EQ(run(end_session), End::kExit);
  EXPECT_EQ(sent().find("couldn't find"), std::string::npos);
  // The exit closed the line, so the second session needs a new one, and the old output is dropped
  // to keep the search to this session.
  reopen_line();
  fp.line.sent.clear();
  keys("n\r\r");
  ASSERT_EQ(run(end_session), End::kExit);
  EXPECT_NE(sent().find("Sorry, couldn't find the League Top Ten List!"), std::string::npos);
}

TEST_F(LeagueTopTen, TheNewsFollowsTheLeagueTopTenInTheSameForm) {
  league.news_ = "title\r\ndate\r\n===\r\n newest act\r\n older act\r\n===\r\n";
  keys("nn\r\r");
  ASSERT_EQ(run(end_session), End::kExit);
  const std::string top = "               Would you like to see the League Top Ten? [Y/n] > ";
  const std::string news = "                 Would you like to see the League News? [Y/n] > ";
  std::string top_form = question_bytes(sent(), top);
  std::string news_form = question_bytes(sent(), news);
  ASSERT_FALSE(news_form.empty());
  EXPECT_EQ(news_form.substr(0, news_form.size() - news.size()),
            top_form.substr(0, top_form.size() - top.size()));
  EXPECT_TRUE(in_order({top, news, in_colour(15, "title"), in_colour(10, "date"),
                        in_colour(14, "==="), in_colour(12, " newest act"),
                        in_colour(11, " older act"), in_colour(14, "===")}));
}

TEST_F(LeagueTopTen, WithoutALeagueNoQuestionIsAsked) {
  g.league = nullptr;
  keys("n");
  ASSERT_EQ(run(end_session), End::kExit);
  EXPECT_EQ(sent().find("League"), std::string::npos);
}

}  // namespace
}  // namespace dv::game::testing
