/*
 * Drives the utility's main menu through run_utility, which takes scripted answers in order and
 * gives back the exit code. The tests then compare the captured screen, with or without its {n}
 * colour marks, and the files left in the game directory. Where DV.CFG is written first, the
 * creation screen and its ENTER do not come up, so the first answer goes to the menu.
 */
#include <gtest/gtest.h>

#include "tests/config/harness.h"

namespace dv::config {
namespace {

// The text as it stands in console.text, without colour marks. It is matched whole, so one changed
// blank or line end fails the tests.
const char* kMainMenu =
    "\fDeivarra - CONFIGURATION UTILITY\n"
    "Written for DV, Version 1.23\n"
    "\n"
    "If this is your first time running Deivarra,\n"
    "you MUST INITIALIZE the game before anything else!\n"
    "\n"
    "\n"
    "   Sysop Configuration Menu\n"
    " \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\n"
    " (1) - Edit DV Configuration\n"
    " (2) - Edit the Players Data\n"
    " (3) - Edit the Miracle Data\n"
    " (4) - Maintain Message Base\n"
    " (5) - Initialize/Reset Game\n"
    " (Q) - Save Changes and Exit\n"
    "\n"
    " Your selection (1-5)? ";

const char* kErrorScreen =
    "\n\n\a\a                         ***<ERROR>***\n"
    "\n"
    "You MUST Initialize the door before performing any other functions!\n"
    "If you've already initialized, be sure you're in the door's directory.\n"
    "If you have done both, there is an error with one or more of the game's\n"
    "necessary files, and the game must be re-initialized and started over.\n"
    "\n"
    "Press [ENTER] to continue? \n";

TEST_F(InGameDir, FirstRunCreatesTheConfigurationAndQuits) {
  // The empty answer is the ENTER after the file is created; a lower-case q then quits with exit
  // code 0.
  EXPECT_EQ(run_utility({"", "q"}), 0);
  EXPECT_EQ(slurp("DV.CFG"), fixture("newgame/DV.CFG"));
  EXPECT_EQ(console.text, std::string("\fCreating Configuration File...Done!\n\n"
                                      "Press [ENTER] to continue? \n") +
                              kMainMenu + "q\n\nThanx for trying DV!\nNow exiting......\n");
  EXPECT_TRUE(
      shows(console.coloured, "{13}Creating Configuration File...{14}Done!\n\nPress [ENTER]"));
  EXPECT_TRUE(shows(console.coloured, "{15}Deivarra - CONFIGURATION UTILITY\n{10}Written"));
  EXPECT_TRUE(shows(console.coloured, "{11} Your selection (1-5)? "));
  EXPECT_TRUE(shows(console.coloured, "\n{14}Thanx for trying DV!\n{12}Now exiting......\n"));
}

TEST_F(InGameDir, GameChoicesBeforeInitialisationShowTheErrorScreen) {
  put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
  // Choices 2 and 3 fail at once and take one ENTER each, while 4 takes a Y before its error
  // screen. The blank after the last Q does not stop it from quitting.
  EXPECT_EQ(run_utility({"2", "", "3", "", "4", "Y", "", "Q "}), 0);
  EXPECT_EQ(count_of(console.text, kErrorScreen), 3u);
  EXPECT_TRUE(shows(console.coloured, "{28}                         ***<ERROR>***"));
  EXPECT_EQ(slurp("DV.CFG"), "X\r\nB\r\nF\r\nL\r\n");  // nothing else written
  EXPECT_FALSE(files.exists("USERS.DAT"));
  EXPECT_FALSE(files.exists("MESSAGES.DAT"));
}

TEST_F(InGameDir, UnknownChoicesAskForEnter) {
  put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
  // An empty choice and 7 are both refused, and each refusal uses up one ENTER. The menu is drawn
  // at the start and after each refusal, which makes 3.
  EXPECT_EQ(run_utility({"", "", "7", "", "Q"}), 0);
  EXPECT_EQ(count_of(console.coloured,
                     "\n{12}         INVALID SELECTION!   Press ENTER to "
                     "continue: ? "),
            2u);
  EXPECT_EQ(count_of(console.text, kMainMenu), 3u);
}

TEST_F(InGameDir, EndOfInputEndsTheUtility) {
  put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
  // Running out of answers gives 1 instead of 0, both at the menu and after choice 5, where
  // USERS.DAT has not been created yet.
  EXPECT_EQ(run_utility({}), 1);
  EXPECT_EQ(run_utility({"5"}), 1);
  EXPECT_FALSE(files.exists("USERS.DAT"));
}

TEST_F(InGameDir, ShortConfigurationReadsMissingLinesAsEmpty) {
  put("DV.CFG", "C:\\BBS\\DOOR.SYS\n");
  // The configuration is saved with nothing edited. Its one line ending in a bare LF comes back as
  // four CRLF lines, three of them empty.
  EXPECT_EQ(run_utility({"1", "Q", "Y", "Q"}), 0);
  EXPECT_EQ(slurp("DV.CFG"), "C:\\BBS\\DOOR.SYS\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace dv::config
