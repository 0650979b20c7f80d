/*
 * Drives the configuration editor through the whole utility with scripted answers, then compares
 * the bytes of DV.CFG and the text left on the fake console. The fixture's edit() writes a
 * starting file, adds the menu steps around a test's own answers and returns the file as saved.
 * Cases in a table share one directory but not their results, because each run writes DV.CFG
 * afresh and replaces the console. A screen check therefore sees the latest run alone and has to
 * come before the next one.
 */
#include <gtest/gtest.h>

#include "tests/config/harness.h"

namespace dv::config {
namespace {

const char* kOld = "C:\\BBS\\DORINFO1.DEF\r\nOld BBS\r\nOld\r\nSysop\r\n";

// Runs choice 1 with `answers`, then "Q" and "Y" at the editor and "Q" at the
// main menu, and returns DV.CFG.
class ConfigEditor : public InGameDir {
 protected:
  std::string edit(std::vector<std::string> answers, const std::string& before = kOld) {
    put("DV.CFG", before);
    answers.insert(answers.begin(), "1");
    for (const char* a : {"Q", "Y", "Q"}) answers.push_back(a);
    EXPECT_EQ(run_utility(answers), 0);
    // An answer left over means the dialogue asked fewer questions than the case scripts, so the
    // closing Q, Y, Q may have gone to the wrong prompts even if the file looks right.
    EXPECT_EQ(console.answers_left(), 0u);
    return slurp("DV.CFG");
  }
};

TEST_F(ConfigEditor, DropFileAndPath) {
  // The first "1" is the editor's drop file line, then come the number in the list, the path and
  // the confirmation. Path and file name are joined as they stand: "C:\BBS" with DOOR.SYS gives
  // "C:\BBSDOOR.SYS". DORINFO asks for a node before the path, where Enter means 1 and each
  // refused number takes one more Enter to go on.
  const struct {
    const char* what;
    std::vector<std::string> answers;
    const char* first_line;
  } cases[] = {
      {"DOOR.SYS with a trailing backslash", {"1", "2", "C:\\BBS\\", ""}, "C:\\BBS\\DOOR.SYS"},
      {"DOOR.SYS without one", {"1", "2", "C:\\BBS", "Y"}, "C:\\BBSDOOR.SYS"},
      {"a lower-case path", {"1", "9", "/home/bbs/", "y"}, "/HOME/BBS/USERS.SYS"},
      {"an empty path", {"1", "0", "", ""}, "CALLINFO.BBS"},
      {"not confirmed", {"1", "2", "C:\\BBS\\", "N"}, "C:\\BBS\\DORINFO1.DEF"},
      {"empty answer at the list", {"1", ""}, "C:\\BBS\\DORINFO1.DEF"},
      {"unknown answer at the list", {"1", "x", ""}, "C:\\BBS\\DORINFO1.DEF"},
      {"unknown editor answer opens the list", {"7", "1", "D:\\WWIV\\", ""}, "D:\\WWIV\\CHAIN.TXT"},
      {"empty editor answer opens the list", {"", "8", "C:\\WC\\", ""}, "C:\\WC\\USERINFO.DAT"},
      {"DORINFO, empty node", {"1", "3", "", "", "C:\\RA\\", ""}, "C:\\RA\\DORINFO1.DEF"},
      {"DORINFO, 0 and 12 refused", {"1", "3", "0", "", "12", "", "2", "Y", "C:\\", ""},
       "C:\\DORINFO2.DEF"},
      {"DORINFO, N asks again", {"1", "3", "4", "n", "5", "y", "C:\\", ""}, "C:\\DORINFO5.DEF"},
      {"DORINFO, other answer leaves", {"1", "3", "4", "x"}, "C:\\BBS\\DORINFO1.DEF"},
      {"DOOR32.SYS, the eleventh", {"1", "10", "/srv/bbs/node1/", ""}, "/SRV/BBS/NODE1/DOOR32.SYS"},
      {"no twelfth", {"1", "11", ""}, "C:\\BBS\\DORINFO1.DEF"},
      {"10 only as typed", {"1", "010", ""}, "C:\\BBS\\DORINFO1.DEF"},
  };
  for (const auto& c : cases) {
    std::string cfg = edit(c.answers);
    EXPECT_EQ(cfg, std::string(c.first_line) + "\r\nOld BBS\r\nOld\r\nSysop\r\n") << c.what;
  }
}

TEST_F(ConfigEditor, DialogueTexts) {
  // Node 12 is refused and 3 taken, so one run passes through both the error text and the normal
  // dialogue.
  edit({"1", "3", "12", "", "3", "y", "c:\\bbs\\", ""});
  EXPECT_TRUE(shows(console.coloured,
              "\f\n\n DV will recognize the following BBS drop files.\n"
                        "{13} Please enter the number of the one you wish to use.\n\n\n"));
  // `text` holds the screen without colours, `coloured` the same with a {n} mark where the colour
  // changes. Typed answers appear in both, right after their prompts.
  EXPECT_TRUE(shows(console.text,
              "Which one (ENTER = 1)? 12\n\nInvalid selection!\n"
                        "Press [ENTER] to continue? \n\n\nThe 'x' in DORINFOx.DEF"));
  // The path is echoed as typed, in small letters, but shown for confirmation in capitals, as it
  // will be stored. A small "y" is enough at this question.
  EXPECT_TRUE(shows(console.coloured,
              "\n{14}Your system uses DORINFO3.DEF\n\n{11}Is this correct (Y/n)? y\n"
                        "\n\n{14}Enter the path to DORINFO3.DEF.\n"
                        "Be sure to INCLUDE the trailing backslash. (Example: C:\\BBS\\).\n\n"
                        "{11}The path to your DORINFO3.DEF file? c:\\bbs\\\n"
                        "\n\n{14}Your path is: C:\\BBS\\DORINFO3.DEF.\n\n"
                        "{11}Is this correct (Y/n)? \n"));
  EXPECT_TRUE(shows(console.coloured,
              "\f\n{13}Configuration file opened successfully...\n\n\n"
                        "{15}  Configuration File Editor\n{12} \xCD"));
  EXPECT_TRUE(shows(console.coloured,
              "{14} (1) - Drop File Path & Name: {11}C:\\BBS\\DORINFO3.DEF\n"
                        "{14} (2) - Bulletin Board System: {11}Old BBS\n"));
  // A file of four lines has no options to show, so the value is empty and no colour mark stands
  // between it and the (Q) line.
  EXPECT_TRUE(shows(console.coloured,
              "{14} (5) - Line & Screen Options: \n"
                        " (Q) - Quit to the Main Menu!\n\n{11} Your selection (1-4,Q)? "));
}

TEST_F(ConfigEditor, EachListLineTakesARandomColour) {
  put("DV.CFG", kOld);
  std::vector<float> draws;
  // Each draw is the middle of its colour's fourteenth of the range 0 to 1, so float rounding
  // cannot tip it into a neighbour: colour 2 gives 0.5/14, about 0.036, and colour 15 gives
  // 13.5/14, about 0.964. The eleven draws serve entries (0) to (10) in order, which puts 15 and
  // 12 on the last two.
  for (int colour : {2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 12}) draws.push_back((colour - 2 + 0.5f) / 14);
  run_utility({"1", "1", "", "Q", "N", "Q"}, draws);
  EXPECT_TRUE(shows(console.coloured,
              "{2} (0) CALLINFO.BBS  --->  WildCat! systems prior to 3.0\n"
                        "{3} (1) CHAIN.TXT     --->  WWIV systems\n"));
  EXPECT_TRUE(shows(console.coloured,
              "{15} (9) USERS.SYS     --->  PCBoard systems using USERS.SYS\n"
                        "{12} (10) DOOR32.SYS   --->  All systems supporting DOOR32.SYS\n\n"
                        "{11}Which file does your BBS support (ENTER aborts)? \n"));
}

TEST_F(ConfigEditor, NamesStoreOnlyOnCapitalYOrEnter) {
  const struct {
    const char* what;
    std::vector<std::string> answers;
    const char* file;
  } cases[] = {
      {"Y stores", {"2", "New BBS", "Y"}, "New BBS\r\nOld\r\nSysop"},
      {"Enter stores", {"3", "Ann", ""}, "Old BBS\r\nAnn\r\nSysop"},
      {"small y does not", {"2", "New BBS", "y"}, "Old BBS\r\nOld\r\nSysop"},
      {"N asks again", {"4", "Smyth", "n", "Smith", "Y"}, "Old BBS\r\nOld\r\nSmith"},
      {"empty answer keeps the old name", {"4", "", ""}, "Old BBS\r\nOld\r\nSysop"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(edit(c.answers), std::string("C:\\BBS\\DORINFO1.DEF\r\n") + c.file + "\r\n")
        << c.what;
  // Run again because the table's last case has replaced the console this dialogue was on.
  edit({"2", "New BBS", "y"});
  EXPECT_TRUE(shows(console.coloured,
              "\n{14}Enter your BBS name as you want it to appear in the door.\n"
                        "\n{11}Your BBS name (ENTER to keep as old)? New BBS\n\n"
                        "{14}Is '{13}New BBS{14} correct (Y/n)? y\n\f"));
}

TEST_F(ConfigEditor, SaveQuestion) {
  put("DV.CFG", kOld);
  // "N" writes nothing, and choice 1 then shows the file's values again.
  run_utility({"1", "2", "Changed", "Y", "Q", "maybe", "N", "1", "Q", "N", "Q"});
  EXPECT_EQ(slurp("DV.CFG"), kOld);
  EXPECT_EQ(count_of(console.text, "Save changes made (Y/n)? "), 3u);
  // The last showing belongs to the second visit, so the old name there proves that "Changed" was
  // not carried over in memory. The 30 characters are the label's 23 and the 7 of "Old BBS".
  size_t last = console.text.rfind("Bulletin Board System: ");
  EXPECT_EQ(console.text.substr(last, 30), "Bulletin Board System: Old BBS");
  EXPECT_TRUE(shows(console.coloured,
              "\n{13}All changes to the configuration file must\n"
                        "be saved before returning to the main menu.\n\n"
                        "{11}Save changes made (Y/n)? "));
}

TEST_F(ConfigEditor, PortAndNodeLinesAreKeptAndOfferedForGtPower) {
  const std::string six = std::string(kOld) + "2\r\n3\r\n";
  EXPECT_EQ(edit({"2", "Mine", "Y"}, six), "C:\\BBS\\DORINFO1.DEF\r\nMine\r\nOld\r\nSysop\r\n2\r\n3\r\n");
  // After the path and its confirmation, GTUSER.BBS asks for port and node: Enter keeps port 2 and
  // "7" replaces node 3.
  EXPECT_EQ(edit({"1", "4", "C:\\GT\\", "", "", "7"}, six),
            "C:\\GT\\GTUSER.BBS\r\nOld BBS\r\nOld\r\nSysop\r\n2\r\n7\r\n");
  EXPECT_TRUE(shows(console.text, "Serial port number for GTUSER.BBS (ENTER keeps 2)? \n"
                                      "Node number for GTUSER.BBS (ENTER keeps 3)? 7\n"));
  EXPECT_EQ(edit({"1", "4", "C:\\GT\\", "", "3", "x"}),
            "C:\\GT\\GTUSER.BBS\r\nOld BBS\r\nOld\r\nSysop\r\n3\r\n1\r\n");
}

TEST_F(ConfigEditor, LineSevenWordsSwitchOnAndOff) {
  const std::string kept = "C:\\BBS\\DORINFO1.DEF\r\nOld BBS\r\nOld\r\nSysop\r\n";
  const struct {
    const char* what;
    const char* lines_after;  // DV.CFG after line 4, before and after editing
    std::vector<std::string> answers;
    const char* expected;
  } cases[] = {
      {"a word on a file of four lines", "", {"5", "1", ""}, "\r\n\r\nUTF8\r\n"},
      {"added in the order switched", "", {"5", "5", "4", ""}, "\r\n\r\nHEADLESS TELNET\r\n"},
      {"switched twice is off again", "", {"5", "3", "3", ""}, "\r\n\r\n\r\n"},
      {"off takes out every spelling; the rest stays", "2\r\n3\r\ntelnet utf-8 FOO Utf8\r\n",
       {"5", "1", ""}, "2\r\n3\r\ntelnet FOO\r\n"},
      {"the GT Power lines and the lines after stay", "2\r\n3\r\n\r\nmore\r\n", {"5", "2", ""},
       "2\r\n3\r\nNEGOTIATE\r\nmore\r\n"},
      {"refused answers change nothing", "", {"5", "6", "", "0", "", "12", "", "x", "", ""}, ""},
      {"left at once changes nothing", "\r\n\r\n  raw  \r\n", {"5", ""}, "\r\n\r\n  raw  \r\n"},
      {"nothing after an end-of-file mark is read or kept", "2\r\n3\r\n\x1aRAW\r\n",
       {"5", "1", ""}, "2\r\n3\r\nUTF8\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(edit(c.answers, kept + c.lines_after), kept + c.expected) << c.what;
  // The console holds the table's last case, which makes no wrong choice; the run below makes two,
  // 6 and 0, each followed by an Enter.
  EXPECT_EQ(count_of(console.text, "Invalid selection!"), 0u);
  edit({"5", "6", "", "0", "", ""});
  EXPECT_EQ(count_of(console.text, "Invalid selection!"), 2u);
}

TEST_F(ConfigEditor, LineSevenScreens) {
  edit({"5", "4", ""}, std::string(kOld) + "\r\n\r\nutf-8 Custom\r\n");
  EXPECT_TRUE(shows(console.coloured,
              "{14} (4) - BBS Sysop's Last Name: {11}Sysop\n"
                        "{14} (5) - Line & Screen Options: {11}utf-8 Custom\n"
                        "{14} (Q) - Quit to the Main Menu!\n\n{11} Your selection (1-4,Q)? 5\n"));
  // "utf-8" counts as UTF8 being on, though the editor screen shows it as spelt in the file.
  // "Custom" has no row of its own.
  EXPECT_TRUE(shows(console.coloured,
              "5\n\f\n\n DV.CFG line 7 holds these settings of the caller's line and your screen.\n"
                        "{13} Please enter the number of the one you wish to switch on or off.\n\n\n"
                        "{14} (1) UTF8       {11}ON {14}  --->  the callers' terminals take UTF-8,"
                        " not CP437\n"
                        " (2) NEGOTIATE  {11}OFF{14}  --->  on telnet, the door offers its own"
                        " options\n"
                        " (3) RAW        {11}OFF{14}  --->  a socket carries plain bytes, not telnet\n"
                        " (4) TELNET     {11}OFF{14}  --->  telnet also on a line that is not a"
                        " socket\n"
                        " (5) HEADLESS   {11}OFF{14}  --->  no local screen: the door shows"
                        " nothing here\n\n"
                        "{13} Leave UTF8 off when your BBS itself turns CP437 into UTF-8 for its"
                        " callers.\n\n"
                        "{11}Which one do you wish to switch (ENTER returns)? 4\n\f"));
  // The switched word shows at once, on the list and on the editor screen.
  EXPECT_TRUE(shows(console.text, "(4) TELNET     ON   --->"));
  // A word switched on goes to the end of the line, behind the words already there.
  EXPECT_TRUE(shows(console.text, "(5) - Line & Screen Options: utf-8 Custom TELNET\n"));
}

}  // namespace
}  // namespace dv::config
