/*
 * Plays the command menu, the quit and the end of a session with scripted keys, then checks what
 * the caller was sent, what the local screen shows and what is left on disk. The fixture writes
 * both data files, loads them back and makes slot 1 the caller's god. The tests then run the whole
 * menu or call a single step of it. A quit confirmed on a live line rewrites the player file and
 * the bulletin; a session cut short leaves the player file as before_ holds it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "game/data/datafiles.h"
#include "game/ending.h"
#include "game/menu.h"
#include "tests/game/session_fixture.h"
#include "tests/testing/matchers.h"

namespace dv::game {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

using std::chrono::seconds;

// A caller logged in as god 1 of a two-god database, at the command menu.
class Menu : public SessionTest {
 protected:
  void SetUp() override {
    remote_caller();
    write_miracles();
    write_players({god("Zeus", "John Smith"), god("Hera", "Jane Doe", 4000, 2, 9)});
    // Taken before any play, so a test can compare the file byte for byte.
    before_ = dir.get("USERS.DAT");
    load_miracles(files, g.miracles);
    load_players(files, g.players);
    g.login_players = g.players;
    g.ID = 1;
    g.god = g.players.slot[1];
  }

  // "followers/energy" of every status screen shown, in order.
  std::vector<std::string> statuses() const {
    std::vector<std::string> out;
    static const std::regex kStatus(
        "Followers:  (-?\\d+)   Respect:  \\S+   Energy: (\\S+)\r\n");
    // Kept in a variable because the regex iterators point into it while the loop runs.
    std::string text = caller_text();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kStatus);
         it != std::sregex_iterator(); ++it)
      out.push_back((*it)[1].str() + "/" + (*it)[2].str());
    return out;
  }

  std::string before_;
};

TEST_F(Menu, AWalkThroughTheMenuToTheQuit) {
  // An invalid key, a lower-case P, a quit taken back, then the quit.
  type("x\rp\rqnqy\rn");
  run([&] { command_menu(g); });

  // Each drawing of the menu runs one growth step, here one follower and 2 energy. The P adds a
  // step of its own, so 1002/9 goes to 1004/13; the quit question shows the status without growth,
  // so 1004/13 and 1005/15 come twice.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"1001/7", "1002/9", "1004/13", "1004/13",
                                                  "1005/15", "1005/15"}));
  const std::string rule(61, '\xCD');
  EXPECT_THAT(caller_text(),
              HasText("Look at what an awesome God you are, Zeus . . . . .\r\n" + rule +
                      "\r\nFollowers:  1001   Respect:  5   Energy: 7\r\n"
                      "Sworn Enemy: None   Sworn Ally: None\r\n"
                      "Your followers are called: Zeus Faithful\r\n"
                      "Best Miracle you can perform: Rain of Frogs\r\n" +
                      rule + "\r\n\r\n\r\nYou may perform one of the following tasks:"));
  EXPECT_THAT(line.sent,
              HasText("\x1b[0;32;40m   (\x1b[0m\x1b[1;37;40mA\x1b[0m\x1b[0;32;40m) Declare"));
  EXPECT_THAT(line.sent,
              HasText("\x1b[22;30f\x1b[1;31;40m\x1b[5;31;40mNOT A VALID CHOICE!\x1b[0m\x07"));
  EXPECT_THAT(caller_text(),
              HasText("              You allow a few thousand years to pass...Done!"));
  EXPECT_THAT(caller_text(),
              HasText("Re-Indexing the User Database - Please Wait....Done!\r\n\r\n"
                      "User database re-written.\r\n"));

  PlayerTable after;
  load_players(files, after);
  EXPECT_EQ(after.USERS, 2);
  EXPECT_EQ(after.slot[1].FOLLOWER, 1005);
  EXPECT_EQ(after.slot[1].ENERGY, 15);
  EXPECT_EQ(after.slot[2].FOLLOWER, 4000);
  // 1005 followers times respect 5 over 100 is 50.25, written as 50.
  EXPECT_EQ(dir.get("DV.BUL").substr(0, 25), "DV.BLT\r\n 50 ,John Smith\r\n");
}

// Each part of the status screen in its own colour on black, as the local
// screen shows it: every row's spans from column 1 on, text and colour.
TEST_F(Menu, TheStatusScreenShowsEachPartInItsColour) {
  g.god.ENEMY = "Hera";
  g.god.ALLY = "Odin";
  status_screen(g);
  const std::string rule(61, '\xCD');
  struct Span {
    const char* text;
    int fg;
  };
  const struct {
    int row;
    std::vector<Span> spans;
  } rows[] = {
      {2, {{"Look at what an awesome God you are, Zeus . . . . .", 15}}},
      {3, {{rule.c_str(), 12}}},
      {4, {{"Followers: ", 2}, {" 1000", 15}, {"   Respect: ", 2}, {" 5", 15},
           {"   Energy:", 2}, {" 5", 15}}},
      {5, {{"Sworn Enemy: ", 3}, {"Hera", 15}, {"   Sworn Ally: ", 3}, {"Odin", 15}}},
      {6, {{"Your followers are called: ", 13}, {"Zeus Faithful", 15}}},
      {7, {{"Best Miracle you can perform: ", 10}, {"Rain of Frogs", 15}}},
      {8, {{rule.c_str(), 12}}},
  };
  for (const auto& r : rows) {
    // The column runs on from span to span, so a part that is too long or too short also fails the
    // parts after it.
    int col = 1;
    for (const Span& span : r.spans) {
      for (const char* c = span.text; *c; ++c, ++col) {
        const platform::Cell& cell = screen.cell(r.row, col);
        // Where char is signed, \xCD would be negative without the cast and could not equal the
        // cell's value.
        ASSERT_EQ(cell.ch, static_cast<uint8_t>(*c)) << "row " << r.row << " col " << col;
        // On black the background bits are zero, so the attribute equals the foreground colour.
        EXPECT_EQ(cell.attr, span.fg) << "row " << r.row << " col " << col << " in \""
                                      << span.text << '"';
      }
    }
    EXPECT_EQ(screen.cell(r.row, col).ch, ' ') << "row " << r.row << " goes on";
  }
}

TEST_F(Menu, HelpShowsTheInstructionsAndDrawsTheMenuAgain) {
  // The end-of-file mark ends the instructions.
  dir.put("PLAYER.DOC", "How to be a god\r\nRule one\r\n\x1aRule two\r\n");
  type("?\r");
  // No quit is typed; the lost carrier is what ends the menu's loop.
  line.drop_carrier_at(seconds(60));
  run([&] { command_menu(g); });
  std::string text = caller_text();
  size_t doc = text.find("How to be a god");
  ASSERT_NE(doc, std::string::npos);
  EXPECT_THAT(text, Not(HasText("Rule two")));
  EXPECT_NE(text.find("What do you wish to do? ", doc), std::string::npos);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"1001/7", "1002/9"}));
}

TEST_F(Menu, TheQuitQuestionInsistsOnYesOrNo) {
  // X brings the reminder and the question again, N goes back to the menu.
  type("xn");
  quit_game(g);  // returns to the menu on N
  std::string text = caller_text();
  const std::string ask = "Do you really wish to return to the BBS (Y/n)? ";
  size_t first = text.find(ask);
  ASSERT_NE(first, std::string::npos);
  size_t reminder = text.find("Enter a Y for Yes or N for No please!", first);
  ASSERT_NE(reminder, std::string::npos);
  EXPECT_NE(text.find(ask, reminder), std::string::npos);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"1000/5", "1000/5"}));
  EXPECT_EQ(dir.get("USERS.DAT"), before_);
}

TEST_F(Menu, SessionsEndedByTheDoorLeaveThePlayerFileAlone) {
  const struct {
    const char* what;
    bool drop;
  } cases[] = {{"carrier lost at the menu", true}, {"no key for the inactivity limit", false}};
  for (const auto& c : cases) {
    remote_caller();
    // The clock is shared by both rounds, so the drop is set from its present time; the maximum
    // means that it never comes.
    line.drop_carrier_at(c.drop ? clock.monotonic() + seconds(30)
                                : std::chrono::milliseconds::max());
    // A turn is played first, so the game in memory has moved on and an unwanted write would
    // change the file.
    type("p\r");
    run([&] { command_menu(g); });
    EXPECT_EQ(dir.get("USERS.DAT"), before_) << c.what;
    EXPECT_FALSE(dir.has("DV.BUL")) << c.what;
  }
}

// The quit answered, and the line found gone as the rewrite is announced: the
// session ends before the database is touched, as at any other loss.
TEST_F(Menu, ALineFoundGoneAsTheRewriteIsAnnouncedLeavesThePlayerFileAlone) {
  type("qy");
  line.drop_carrier_on_send("Re-Indexing");
  EXPECT_EQ(run([&] { command_menu(g); }), 0);
  EXPECT_EQ(dir.get("USERS.DAT"), before_);
  EXPECT_FALSE(dir.has("DV.BUL"));
  EXPECT_THAT(caller_text(), HasText("Do you really wish to return to the BBS (Y/n)? "));
  EXPECT_THAT(caller_text(), Not(HasText("Re-Indexing")));
  EXPECT_THAT(screen.row_text(10), HasText("Carrier lost ... Loading Test BBS"));
}

TEST_F(Menu, TheScoreIsFollowersTimesRespectOverAHundredHalvesToEven) {
  // 2500 x 7.5 / 100 = 187.5 goes up to 188 and 2500 x 6.5 / 100 = 162.5 down to 162, each to the
  // even neighbour. Without followers the entry is 0 under NO NAME.
  const struct {
    int32_t followers;
    float respect;
    const char* entry;
  } cases[] = {
      {2500, 7.5f, " 188 ,John Smith"},
      {2500, 6.5f, " 162 ,John Smith"},
      {0, 0, " 0 ,NO NAME"},   // a newcomer who did not play
      {-1, 5, " 0 ,NO NAME"},  // a killed god who left
  };
  for (const auto& c : cases) {
    remote_caller();  // the exit closed the line
    // The old bulletin is removed so that each row reads the entry of its own session.
    files.remove("DV.BUL");
    g.god.FOLLOWER = c.followers;
    g.god.RESPECT = c.respect;
    type("n");
    run([&] { end_session(g); });
    // The entry starts at byte 8, after "DV.BLT" and its line end.
    EXPECT_EQ(dir.get("DV.BUL").substr(8, std::string(c.entry).size()), c.entry)
        << c.followers << " x " << c.respect;
  }
  // Ending the session writes the bulletin but not the player file, which is rewritten on the way
  // through the quit.
  EXPECT_EQ(dir.get("USERS.DAT"), before_);
}

}  // namespace
}  // namespace dv::game
