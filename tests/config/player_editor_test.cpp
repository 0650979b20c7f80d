/*
 * Runs the player editor, choice 2 of the main menu, and checks both what it shows and what it
 * writes to USERS.DAT. The fixture's edit() puts down a fresh configuration and player file, plays
 * the answers, leaves through the save question and loads the file again. Each call thus starts
 * from the same known gods, and the returned table holds what reached the disk. Tests that need
 * other closing steps call run_utility themselves. Gods are counted from 1, so slot[1] is the
 * first one in the file.
 */
#include <gtest/gtest.h>

#include "game/data/datafiles.h"
#include "tests/config/harness.h"

namespace dv::config {
namespace {

// Two gods as the game writes them.
const char* kTwoGods =
    "Zeus\r\nJOHN SMITH\r\n 1000\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nOlympians\r\n"
    " 1\r\n 1\r\n 1\r\n"
    "Loki\r\nJane Doe\r\n-1\r\n 3\r\n 1.5\r\n .25\r\nZeus\r\nNone\r\nChained\r\nTricksters\r\n"
    " 2\r\n-.5\r\n 100\r\n";

// Subclassing the game directory fixture gives each test its own files and console. edit() may be
// called many times in one test, because it writes USERS.DAT anew each time.
class PlayerEditor : public InGameDir {
 protected:
  // Opens the editor on `file`, runs `answers`, then leaves through the save
  // question with `save` and quits; returns the gods loaded afterwards.
  game::PlayerTable edit(std::vector<std::string> answers, const std::string& save = "Y",
                         const std::string& file = kTwoGods) {
    // With a configuration in place there is no creation screen, so the "2" put in front below is
    // read by the main menu.
    put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
    put("USERS.DAT", file);
    answers.insert(answers.begin(), "2");
    answers.push_back("Q");
    // With an empty `save` nothing is queued here, and the empty answer below goes to the save
    // question instead. After "N" there is no ENTER to take, so that empty answer reaches the main
    // menu.
    if (!save.empty()) answers.push_back(save);
    answers.push_back("");  // "Press [ENTER]" after the rewrite, or the main menu
    answers.push_back("Q");
    run_utility(answers);
    game::PlayerTable t;
    game::load_players(files, t);
    return t;
  }
};

TEST_F(PlayerEditor, ScreenShowsTheGodWithPrintedNumbers) {
  // The 2 moves on to Loki, so both gods are drawn. His values show the number form: a blank
  // stands in the sign's place unless the number is negative, another follows it, and a fraction
  // has no leading zero, as in "-.5 ".
  edit({"2"}, "N");
  EXPECT_TRUE(shows(console.coloured,
                    "\f{14}DV User Editor - User Number: {11} 1 of  2\n"
                    "{2}(A) - Character Name....... Zeus\n"
                    "(B) - Player's Real Name... JOHN SMITH\n"
                    "(C) - Number of Followers..  1000 \n"
                    "(D) - Best Miracle Number..  1 \n"
                    "(E) - Amount of Energy.....  5 \n"
                    "(F) - Respect from Others..  5 \n"
                    "(G) - God's Sworn Enemy.... None\n"
                    "(H) - God's Sworn Ally..... None\n"
                    "(I) - Name of Followers.... Olympians\n"
                    "(J) - God's Power Level....  1 \n"
                    "(K) - God's Defense Level..  1 \n"
                    "(L) - Intelligence Level...  1 \n"
                    "    - Unusual Conditions... \n"
                    "\n{11}(1) - Select Active User\n"
                    "(2) - Next User in Database\n"
                    "(3) - Previous User in Database\n"
                    "(Q) - Quit Editing Users\n"
                    "\n{14}Which would you like to do? "));
  EXPECT_TRUE(shows(console.text,
                    "User Number:  2 of  2\n(A) - Character Name....... Loki\n"
                    "(B) - Player's Real Name... Jane Doe\n"
                    "(C) - Number of Followers.. -1 \n"));
  EXPECT_TRUE(shows(console.text,
                    "(K) - God's Defense Level.. -.5 \n"
                    "(L) - Intelligence Level...  100 \n"
                    "    - Unusual Conditions... Chained\n"));
}

TEST_F(PlayerEditor, FieldsAreStoredAsTheirPromptsSay) {
  // Names keep their case except the real name, which is stored in capitals. Numbers read up to
  // the first character that does not fit, so 12abc gives 12 and abc gives 0. The "2" near the end
  // switches to the second god, whose 13.5 followers round to 14 while the first god's 12.5 round
  // to 12.
  game::PlayerTable t =
      edit({"a", "Hermes", "b", "john smith", "C", "12.5",       "e",   "12abc", "F", "abc",
            "G", "Loki",   "H", "Ra",         "I", "Messengers", "J",   "7",     "K", "-3",
            "L", "1E+07",  "D", "25",         "2", "C",          "13.5"});
  const game::God& g = t.slot[1];
  EXPECT_EQ(g.UNAME, "Hermes");
  EXPECT_EQ(g.GNAME, "JOHN SMITH");
  EXPECT_EQ(g.FOLLOWER, 12);  // halves go to the even neighbour
  EXPECT_EQ(g.ENERGY, 12);
  EXPECT_EQ(g.RESPECT, 0);
  EXPECT_EQ(g.ENEMY, "Loki");
  EXPECT_EQ(g.ALLY, "Ra");
  EXPECT_EQ(g.FGOD, "Messengers");
  EXPECT_EQ(g.FPOWER, 7);
  EXPECT_EQ(g.FDEFENSE, -3);
  EXPECT_EQ(g.FIQ, 1e7f);
  EXPECT_EQ(g.MIRACLE, 25);
  EXPECT_EQ(t.slot[2].FOLLOWER, 14);
  EXPECT_EQ(t.USERS, 2);
  EXPECT_TRUE(shows(console.coloured,
                    "Which would you like to do? a\nEnter New God Name (Case Sensitive, "
                    "ENTER aborts)? Hermes\n"));
  EXPECT_TRUE(shows(console.coloured,
                    "\n\n{11}User Database Re-Written.\n"
                    "{12}Press [ENTER] to continue? \n"));
}

TEST_F(PlayerEditor, SaveWritesPrintedNumbers) {
  edit({"A", "Hermes"});
  // 41 characters reach to the end of the sixth line. The file put down had no blank after its
  // numbers; the rewrite adds one, also to those that were not edited.
  EXPECT_EQ(slurp("USERS.DAT").substr(0, 41),
            "Hermes\r\nJOHN SMITH\r\n 1000 \r\n 1 \r\n 5 \r\n 5 ");
}

TEST_F(PlayerEditor, RefusedAnswersStoreNothing) {
  // Each row sits just outside a limit: 0 and 26 around the miracles 1 to 25, -2 below the allowed
  // -1, 31 characters against 30. LOKI and tricksters differ from the other god's names in case
  // alone and still count as taken.
  const struct {
    std::vector<std::string> answers;
    const char* message;
  } cases[] = {
      {{"D", "0"}, "The best miracle must be a whole number from 1 to 25."},
      {{"D", "26"}, "The best miracle must be a whole number from 1 to 25."},
      {{"D", "2.5"}, "The best miracle must be a whole number from 1 to 25."},
      {{"D", "abc"}, "The best miracle must be a whole number from 1 to 25."},
      {{"C", "-2"}, "Followers may not be below 0, except -1 for a killed god."},
      {{"A", std::string(31, 'x')}, "A name may hold at most 30 characters."},
      {{"I", std::string(31, 'x')}, "A name may hold at most 30 characters."},
      {{"G", std::string(35, 'e')}, "A name may hold at most 30 characters."},
      {{"H", std::string(35, 'a')}, "A name may hold at most 30 characters."},
      {{"A", "LOKI"}, "Another god already has that name."},
      {{"I", "tricksters"}, "Another god's followers already have that name."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> answers = c.answers;
    // A refusal waits for ENTER before the editor takes its next command. Without this answer the
    // Q that edit() adds would be used up there.
    answers.push_back("");  // Press [ENTER]
    // Saves with the default "Y", so a refused value that had been stored after all would show up
    // in the file loaded below.
    edit(answers);
    game::PlayerTable t;
    game::load_players(files, t);
    EXPECT_EQ(t.slot[1].MIRACLE, 1) << c.message;
    EXPECT_EQ(t.slot[1].FOLLOWER, 1000) << c.message;
    EXPECT_EQ(t.slot[1].UNAME, "Zeus") << c.message;
    EXPECT_EQ(t.slot[1].FGOD, "Olympians") << c.message;
    EXPECT_EQ(t.slot[1].ENEMY, "None") << c.message;
    EXPECT_EQ(t.slot[1].ALLY, "None") << c.message;
    EXPECT_TRUE(shows(console.coloured, std::string("{12}REFUSED! ") + c.message +
                                            "\nPress [ENTER] to continue? \n"));
  }
  // Allowed at the edges: 30 characters, the god's own name in other case,
  // a killed god's -1.
  game::PlayerTable t =
      edit({"A", std::string(30, 'x'), "I", "OLYMPIANS", "C", "-1", "G", std::string(30, 'e')});
  // A limit counts as inside: 30 characters pass. OLYMPIANS passes because the check for a taken
  // name leaves out the god being edited.
  EXPECT_EQ(t.slot[1].UNAME, std::string(30, 'x'));
  EXPECT_EQ(t.slot[1].ENEMY, std::string(30, 'e'));
  EXPECT_EQ(t.slot[1].FGOD, "OLYMPIANS");
  EXPECT_EQ(t.slot[1].FOLLOWER, -1);
}

TEST_F(PlayerEditor, Selection) {
  const char* one_god =
      "Zeus\r\nJOHN\r\n 1000\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nO\r\n"
      " 1\r\n 1\r\n 1\r\n";
  // With a single god, next and previous both stay on it. The first screen, the three moves and
  // the redraw after the new name make 5.
  edit({"2", "3", "3", "A", "Hermes"}, "Y", one_god);
  EXPECT_EQ(count_of(console.text, "User Number:  1 of  1\n"), 5u);
  EXPECT_EQ(count_of(console.text, "User Number:  2"), 0u);

  // The editor opens on god 1, so " 1 of  2" means the answer was ignored. That goes for numbers
  // out of range, an empty answer, a fraction and a letter.
  const struct {
    const char* answer;
    const char* shown;
  } picks[] = {{"2", " 2 of  2"}, {"3", " 1 of  2"},   {"0", " 1 of  2"},
               {"", " 1 of  2"},  {"1.5", " 1 of  2"}, {"x", " 1 of  2"}};
  for (const auto& p : picks) {
    edit({"1", p.answer}, "N");
    EXPECT_TRUE(shows(console.text, std::string("Enter User Number from 1 to  2 ? ") +
                                        p.answer +
                                        "\n\fDV User Editor - User Number: " + p.shown + "\n"))
        << p.answer;
  }
}

TEST_F(PlayerEditor, CommandsAndTheSaveQuestion) {
  // The first empty answer just brings the question again; the other two are the ENTERs after Z
  // and M. Unusual Conditions follows L on the screen but has no letter, so M is refused.
  edit({"", "Z", "", "M", ""}, "N");
  EXPECT_TRUE(
      shows(console.coloured, "? Z\n{12}INVALID COMMAND!\nPress [ENTER] to continue? \n"));
  EXPECT_EQ(count_of(console.text, "INVALID COMMAND!"), 2u);  // "M" is no field

  // "N" and an empty answer leave the file byte for byte; others ask again.
  put("USERS.DAT", kTwoGods);
  // Written out in full because edit() has no place for a second answer to the save question:
  // "what" is refused and asked again, then "n" goes straight back to the menu.
  run_utility({"2", "A", "Hermes", "Q", "what", "n", "Q"});
  EXPECT_EQ(slurp("USERS.DAT"), kTwoGods);
  EXPECT_TRUE(shows(console.coloured,
                    "\n\nSave changes made (y/N)? what\n\n{12}Invalid Selection!\n\n\n"
                    "{14}Save changes made (y/N)? n\n\f"));
  // No save answer is queued, so the empty one from edit() is taken as the default, No.
  edit({"A", "Hermes"}, "");
  EXPECT_EQ(slurp("USERS.DAT"), kTwoGods);
}

TEST_F(PlayerEditor, ACutShortFileIsEditedAndWrittenBackWhole) {
  // Thor's record stops after 3 of its 13 lines but still counts as a god. Missing numbers load as
  // 0 and missing names as empty, and the rewrite spells all of them out: three zeros, four empty
  // lines, three zeros.
  game::PlayerTable t =
      edit({"2", "A", "Odin"}, "Y", std::string(kTwoGods) + "Thor\r\nBOB\r\n 7\r\n");
  EXPECT_EQ(t.USERS, 3);
  EXPECT_EQ(t.slot[3].UNAME, "Thor");
  EXPECT_TRUE(ends_with(slurp("USERS.DAT"),
                        "Thor\r\nBOB\r\n 7 \r\n 0 \r\n 0 \r\n 0 \r\n\r\n\r\n\r\n\r\n"
                        " 0 \r\n 0 \r\n 0 \r\n"));
  EXPECT_EQ(t.slot[2].UNAME, "Odin");
}

TEST_F(PlayerEditor, MissingFileShowsTheErrorScreen) {
  put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
  // The empty answer takes the ENTER of the error screen, and opening the editor must not create
  // the file.
  run_utility({"2", "", "Q"});
  EXPECT_TRUE(shows(console.text, "***<ERROR>***"));
  EXPECT_FALSE(files.exists("USERS.DAT"));
}

}  // namespace
}  // namespace dv::config
