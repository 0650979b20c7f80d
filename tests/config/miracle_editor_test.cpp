/*
 * Runs the miracle editor, choice 3 of the main menu, from scripted answers and checks its screens
 * and the MIRACLE.DAT it leaves. The fixture's edit() wraps a test's answers in the steps that
 * start a new game, open the editor and leave it, then loads the table back from disk. What a test
 * sees in that table is therefore what was really saved, not what the editor held in memory.
 */
#include <gtest/gtest.h>

#include "game/data/datafiles.h"
#include "tests/config/harness.h"

namespace dv::config {
namespace {

class MiracleEditor : public InGameDir {
 protected:
  // In a new game: opens the editor, runs `answers`, leaves with `save`.
  game::MiracleTable edit(std::vector<std::string> answers, const std::string& save = "Y") {
    std::vector<std::string> all = with_new_game({"3"});
    all.insert(all.end(), answers.begin(), answers.end());
    // Q leaves the editor, `save` answers its question, the empty answer takes the ENTER after a
    // rewrite and the last Q quits the main menu.
    for (const std::string& a : {std::string("Q"), save, std::string(""), std::string("Q")})
      all.push_back(a);
    run_utility(all);
    game::MiracleTable t;
    game::load_miracles(files, t);
    return t;
  }
};

TEST_F(MiracleEditor, ScreenAndSelection) {
  // 3, 1/26, 1/0 and 1/empty each redraw miracle 1, which with the first screen makes 5. Then 1/7
  // goes to 7, 2 to 8, 1/25 to 25, and the last 2 redraws 25.
  edit({"3", "1", "26", "1", "0", "1", "", "1", "7", "2", "1", "25", "2"}, "N");
  EXPECT_TRUE(shows(console.coloured,
                    "\f\n{14}DV Miracle Editor - Miracle  1 of 25.\n"
                    "{2}(A) - Miracle Name.......... Spread Word of Thy Name\n"
                    "(B) - Miracle Power.........  0 \n"
                    "(C) - Miracle Defense.......  1 \n"
                    "(D) - Miracle Efficiency....  1 \n"
                    "\n{11}(1) - Select Miracle By Number\n"
                    "(2) - Select Next Miracle\n"
                    "(3) - Select Previous Miracle\n"
                    "(Q) - Quit the Miracle Editor\n"
                    "\n{14}Which would you like to do? "));
  // 3 on miracle 1, then 26, 0 and an empty answer: still miracle 1.
  EXPECT_EQ(count_of(console.text, "Miracle  1 of 25."), 5u);
  EXPECT_TRUE(shows(console.text,
                    "Enter Miracle Number (From 1 to 25)? 7\n\f\n"
                    "DV Miracle Editor - Miracle  7 of 25.\n"));
  EXPECT_EQ(count_of(console.text, "Miracle  8 of 25."), 1u);
  EXPECT_EQ(count_of(console.text, "Miracle  25 of 25."), 2u);  // 2 on miracle 25 stays
  EXPECT_TRUE(shows(console.text,
                    "Send Followers to War\n(B) - Miracle Power.........  8 \n(C) - Miracle "
                    "Defense....... -1 \n"));
  EXPECT_EQ(slurp("MIRACLE.DAT"), fixture("newgame/MIRACLE.DAT"));
}

TEST_F(MiracleEditor, ValuesAndSave) {
  // Number fields take the leading digits, so 12abc gives 12 and abc gives 0. The 2 moves on to
  // miracle 2, and the last empty answer is the ENTER after the refused x.
  game::MiracleTable t = edit(
      {"a", "Rain of Frogs", "b", "12abc", "C", "abc", "d", "-2.5", "2", "A", "", "x", ""});
  EXPECT_EQ(t.slot[1].MNAME, "Rain of Frogs");
  EXPECT_EQ(t.slot[1].MPOWER, 12);
  EXPECT_EQ(t.slot[1].MDEFENSE, 0);
  EXPECT_EQ(t.slot[1].MEFFICIENCY, -2.5f);
  EXPECT_EQ(t.slot[2].MNAME, "Cause Bad Weather");  // an empty answer aborts
  EXPECT_TRUE(shows(console.coloured, "? x\n{12}INVALID COMMAND!\nPress [ENTER]"));
  EXPECT_TRUE(shows(console.coloured,
                    "Y\n\nMiracle Database Re-Written.\n"
                    "{12}Press [ENTER] to continue? "));
}

TEST_F(MiracleEditor, SavingANewGameWritesThePrintedForm) {
  edit({});
  std::string expected;
  // Records are four lines long, a name and three numbers. Names are copied; a number gets a
  // trailing blank, and a leading one unless it is negative: 1 becomes " 1 " and -1 becomes "-1 ".
  // The fixture's last line must end in CRLF too, or e + 2 would not reach the end and stop the
  // loop.
  for (size_t p = 0, line = 0; p < fixture("newgame/MIRACLE.DAT").size(); ++line) {
    std::string all = fixture("newgame/MIRACLE.DAT");
    size_t e = all.find("\r\n", p);
    std::string l = all.substr(p, e - p);
    expected += line % 4 == 0 ? l : (l[0] == '-' ? l : " " + l) + " ";
    expected += "\r\n";
    p = e + 2;
  }
  EXPECT_EQ(slurp("MIRACLE.DAT"), expected);
}

TEST_F(MiracleEditor, AnswerNLeavesTheFile) {
  // The new name lives in the editor's memory until the save question, so a lower-case n is enough
  // to drop it.
  edit({"A", "Changed"}, "n");
  EXPECT_EQ(slurp("MIRACLE.DAT"), fixture("newgame/MIRACLE.DAT"));
}

TEST_F(MiracleEditor, ShortFileShowsTheErrorScreen) {
  put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
  // One record of four lines where 25 are needed: the editor does not open, and the file is not
  // filled up or rewritten.
  put("MIRACLE.DAT", "One\r\n1\r\n2\r\n3\r\n");
  run_utility({"3", "", "Q"});
  EXPECT_TRUE(shows(console.text, "***<ERROR>***"));
  EXPECT_EQ(slurp("MIRACLE.DAT"), "One\r\n1\r\n2\r\n3\r\n");
}

}  // namespace
}  // namespace dv::config
