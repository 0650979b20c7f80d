/*
 * Checks the start of a new game from the main menu, the answers that call it off, and the layout
 * of the miracle stories. The files written are compared byte for byte with fixtures and then read
 * through the game's own loaders, so both their form and their meaning are held. The stories are
 * also tested straight from miracle_story(), without running the utility.
 */
#include <gtest/gtest.h>

#include "config/initial_files.h"
#include "game/data/datafiles.h"
#include "tests/config/harness.h"

namespace dv::config {
namespace {

// The numbered files MIRACLE.1 to MIRACLE.25 are checked in a loop of their own.
const char* kNewGameFiles[] = {"MESSAGES.DAT", "MIRACLE.DAT", "USERS.DAT"};

TEST_F(InGameDir, InitialisationWritesEveryFileExactly) {
  EXPECT_EQ(run_utility(with_new_game({"Q"})), 0);
  for (const char* f : kNewGameFiles)
    EXPECT_EQ(slurp(f), fixture(std::string("newgame/") + f)) << f;
  for (int n = 1; n <= 25; ++n) {
    std::string f = "MIRACLE." + std::to_string(n);
    EXPECT_EQ(slurp(f), fixture("newgame/" + f)) << f;
  }
  EXPECT_TRUE(shows(console.coloured,
                    "\f\n{28}\a\a                     ***<WARNING!>***\n\n{14}"
                    "Initializing DV will erase all user accounts for the game,\n"
                    "and begin a totally new game.   Be absolutely sure this is\n"
                    "exactly what you want to do.  (First time users ignore...)\n\n"
                    "{11}Are you sure you wish to continue (y/N)? Y\n\n\n"
                    "{15}Creating all necessary files. DO NOT INTERRUPT!\n"
                    "{3}Creating Message Base Files...{14}Done!\n"
                    "{4}Creating Miracle Database Files...{14}Done!\n"
                    "{5}Creating Miracle Description Files...{14}Done!\n"
                    "{6}Creating User Database File...{14}Done!\n"
                    "\n{13}All files installed!\n\n"
                    "{14}Be sure to edit the DV configuration to suit your system!\n\n\n"
                    "{12}Press [ENTER] to continue? \n"));

  // The game then finds one god and 25 miracles.
  game::PlayerTable players;
  EXPECT_TRUE(game::load_players(files, players));
  EXPECT_EQ(players.USERS, 1);
  EXPECT_EQ(players.slot[1].UNAME, "The Immortal");
  EXPECT_EQ(players.slot[1].FOLLOWER, 1000000);
  game::MiracleTable miracles;
  game::load_miracles(files, miracles);
  // Values from the last two slots show that reading stayed in step to the end of the table.
  EXPECT_EQ(miracles.slot[24].MDEFENSE, -12);
  EXPECT_EQ(miracles.slot[25].MNAME, "Declare Thy Aggressor a False God!");
}

TEST_F(InGameDir, WarningAnswersOtherThanYesWriteNothing) {
  // With DV.CFG present the utility does not create one at the start, which would take an Enter
  // from the script.
  put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
  put("USERS.DAT", "old");
  // Enter and "n" each end one visit; "maybe" takes an Enter and shows the warning again before
  // "N". That is 1 + 1 + 2 = 4 warnings.
  EXPECT_EQ(run_utility({"5", "", "5", "n", "5", "maybe", "", "N", "Q"}), 0);
  EXPECT_EQ(slurp("USERS.DAT"), "old");
  EXPECT_FALSE(files.exists("MIRACLE.DAT"));
  EXPECT_FALSE(files.exists("MESSAGES.DAT"));
  EXPECT_EQ(count_of(console.text, "***<WARNING!>***"), 4u);  // "maybe" shows it again
  EXPECT_TRUE(shows(console.coloured,
                    "maybe\n\n{12}Invalid response!\n"
                    "Press [ENTER] to continue? \n\f"));
}

TEST(MiracleStories, KeepTheirForm) {
  for (int n = 1; n <= 25; ++n) {
    std::string story = miracle_story(n);
    std::vector<std::string> lines;
    for (size_t p = 0; p < story.size();) {
      size_t e = story.find("\r\n", p);
      // Each line, the last included, must end in CR LF.
      ASSERT_NE(e, std::string::npos) << n;
      lines.push_back(story.substr(p, e - p));
      p = e + 2;
    }
    // The counts include the blank line that opens each story.
    size_t expected = n == 3 ? 3 : n == 1 || n == 9 ? 5 : n == 19 ? 6 : 4;
    ASSERT_EQ(lines.size(), expected) << n;
    EXPECT_EQ(lines[0], "") << n;
    // The first text line is indented by exactly five blanks: four would give 4 here, six would
    // give npos.
    EXPECT_EQ(lines[1].substr(0, 6).find_first_not_of(' '), 5u) << n;
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 77u) << n;
      // Story 19 is exempt because its quotation is indented by eight blanks.
      if (i > 1 && !lines[i].empty() && n != 19) {
        EXPECT_NE(lines[i][0], ' ') << n;
      }
    }
  }
  std::string s19 = miracle_story(19);
  EXPECT_TRUE(shows(s19, "\r\n\r\n        '"));
  EXPECT_TRUE(ends_with(s19, "'\r\n\r\n"));
}

}  // namespace
}  // namespace dv::config
