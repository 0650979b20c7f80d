/*
 * Checks the Top Ten list and the two bulletins made from it. MAKE_BLT merges a player's score
 * into DV.BUL, then writes a plain bulletin at the path on that file's first line and a coloured
 * one beside it under a name with a G. CHECKBLT loads the list, MAKE_BLT_CURRENT sets a score even
 * when it is lower, and SHOW_BLT offers and shows the list to a caller. Tests on a real temporary
 * directory cover paths and contents; those on FakeFiles cover the write log and a file that
 * cannot be read.
 */
#include "door/bulletin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/fakes.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/files.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::door {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

using dv::testing::TempDir;

using dv::testing::fixture;

// A list file from its first line and ten "score,name" lines.
std::string list(const std::string& first, const std::vector<std::string>& entries) {
  // Writes however many entries it is given; the path test passes just one and leaves the other
  // places missing.
  std::string s = first + "\r\n";
  for (const auto& e : entries) s += e + "\r\n";
  return s;
}

// Holds a door whose game directory is a fresh temporary one. EXENAME gives the list its file
// name, DV.BUL, and PROGNAME the title shown above the scores.
class Bulletin : public ::testing::Test {
 protected:
  Bulletin() {
    d.st.EXENAME = "DV";
    d.s.PROGNAME = "Deivarra";
  }
  void make(const std::string& player, int32_t score) {
    d.s.NAME = player;
    MAKE_BLT(d, score);
  }
  // The ten entries of the list file as "score,name".
  std::vector<std::string> entries() {
    // Goes through the door's own reader, so the results have its repairs applied, and a list that
    // is too short is replaced on disk by this call. Places count from 1 to 10.
    TopTen list = CHECKBLT(d);
    std::vector<std::string> out;
    for (int k = 1; k <= 10; ++k)
      out.push_back(std::to_string(list.scores[k]) + "," + list.names[k]);
    return out;
  }

  // The order of these four matters: each is built from the one before it, and they are destroyed
  // in reverse.
  dv::testing::TempDir dir;
  platform::posix::PosixFiles game{dir.path()};  // the game directory's
  dv::testing::FakePlatform fp{&game};
  Door d{fp.p};
};

TEST_F(Bulletin, FirstRunCreatesTheListAndBothBulletins) {
  make("John Smith", 500);
  // The first line names the plain bulletin, and ten entries follow. Scores are written with a
  // blank on both sides, and places nobody holds are filled with 0 and NO NAME.
  std::string expected = "DV.BLT\r\n 500 ,John Smith\r\n";
  for (int k = 2; k <= 10; ++k) expected += " 0 ,NO NAME\r\n";
  EXPECT_EQ(dir.get("DV.BUL"), expected);
  EXPECT_EQ(dv::testing::visible(dir.get("DV.BLT")),
            dv::testing::visible(fixture("bulletin/DV.BLT")));
  EXPECT_EQ(dv::testing::visible(dir.get("DVG.BLT")),
            dv::testing::visible(fixture("bulletin/DVG.BLT")));
}

TEST(BulletinWrites, AFreshGamesFirstScoreWritesEachFileOnce) {
  dv::testing::FakeFiles files;
  dv::testing::FakePlatform fp{&files};
  Door d{fp.p};
  d.st.EXENAME = "DV";
  d.s.PROGNAME = "Deivarra";
  d.s.NAME = "John Smith";
  MAKE_BLT(d, 500);
  // One replace for each file: the fresh list is not written out before the score is merged, so no
  // list without the score ever reaches the disk.
  EXPECT_EQ(files.log,
            (std::vector<std::string>{"replace DV.BLT", "replace DV.BUL", "replace DVG.BLT"}));
  EXPECT_EQ(files.get("DV.BUL").substr(0, 26), "DV.BLT\r\n 500 ,John Smith\r\n");
}

TEST_F(Bulletin, MergeRules) {
  const std::vector<std::string> ten = {"1000,Ann", "850,Bob", "700,Cat", "500,Dan", "300,Eve",
                                        "250,Fay",  "200,Gus", "150,Hal", "100,Ivy", "50,Jon"};
  // Names match without regard to case, so DAN with 400 is Dan, whose 500 stands. Zed's 700 goes
  // below Cat's and pushes Jon out. Zed's 50 ties with Jon in tenth place, would come eleventh,
  // and is dropped.
  const struct {
    const char* what;
    const char* player;
    int32_t score;
    std::vector<std::string> after;
  } cases[] = {
      {"listed higher: unchanged",
       "DAN",
       400,
       {"1000,Ann", "850,Bob", "700,Cat", "500,Dan", "300,Eve", "250,Fay", "200,Gus", "150,Hal",
        "100,Ivy", "50,Jon"}},
      {"moving up drops the old entry",
       "Eve",
       900,
       {"1000,Ann", "900,Eve", "850,Bob", "700,Cat", "500,Dan", "250,Fay", "200,Gus", "150,Hal",
        "100,Ivy", "50,Jon"}},
      {"a tie goes below",
       "Zed",
       700,
       {"1000,Ann", "850,Bob", "700,Cat", "700,Zed", "500,Dan", "300,Eve", "250,Fay", "200,Gus",
        "150,Hal", "100,Ivy"}},
      {"too low to enter",
       "Zed",
       50,
       {"1000,Ann", "850,Bob", "700,Cat", "500,Dan", "300,Eve", "250,Fay", "200,Gus", "150,Hal",
        "100,Ivy", "50,Jon"}},
  };
  for (const auto& c : cases) {
    // Puts the same ten back before each case, so no case builds on the one before.
    dir.put("DV.BUL", list("DV.BLT", ten));
    make(c.player, c.score);
    EXPECT_EQ(entries(), c.after) << c.what;
  }
}

TEST_F(Bulletin, NothingAtOrBelowZeroEntersAFreshList) {
  // A fresh list holds ten zeros and a tie goes below, so a score of 0 would come eleventh; -5 is
  // lower still.
  make("John Smith", 0);
  make("Jane Doe", -5);
  for (const auto& e : entries()) EXPECT_EQ(e, "0,NO NAME");
}

TEST_F(Bulletin, UnchangedListIsStillRewrittenWithTheNewDate) {
  make("John Smith", 800);
  std::string before = dir.get("DV.BLT");
  // Moves the clock on, so that the second bulletin differs although 500 does not beat the 800
  // already listed.
  fp.clock.set({1993, 2, 3, 17, 45, 0, 0});
  make("John Smith", 500);
  EXPECT_EQ(entries()[0], "800,John Smith");
  EXPECT_NE(dir.get("DV.BLT"), before);
  EXPECT_THAT(dir.get("DV.BLT"), HasText("Last updated on 02-03-1993 at 17:45"));
}

TEST_F(Bulletin, HandWrittenAndDamagedLists) {
  // Bare LF line ends are accepted. A line without a comma gives score 0 and an empty name; blanks
  // inside a number are skipped, so "  12 3 " reads as 123, while the blank in front of a name
  // stays.
  dir.put("DV.BUL",
          "DV.BLT\n700,Bob\nno comma here\n  12 3 , Spaced\n9,Eve\x1b]0;owned\x07\x05\x7f\n");
  std::vector<std::string> e = entries();
  EXPECT_EQ(e[0], "700,Bob");
  EXPECT_EQ(e[1], "0,");
  EXPECT_EQ(e[2], "123, Spaced");
  EXPECT_EQ(e[3], "9,Eve]0;owned");  // stored by an older session: shown without its controls

  dir.put("DV.BUL", "DV.BLT\r\n");  // under 10 bytes: replaced by a fresh list
  EXPECT_EQ(entries()[0], "0,NO NAME");
  // The list written by CHECKBLT has no blanks around its zeros, unlike the one MAKE_BLT writes.
  EXPECT_EQ(dir.get("DV.BUL").substr(0, 19), "DV.BLT\r\n0,NO NAME\r\n");
}

TEST_F(Bulletin, BulletinsFollowThePathOfTheFirstLine) {
  // The G goes after the name's stem, but a stem of eight or more characters has its eighth
  // replaced instead: BULLETIN becomes BULLETIG and LONGNAMES becomes LONGNAMGS. Either slash
  // separates directories.
  const struct {
    const char* first;
    const char* plain;
    const char* colour;
  } cases[] = {
      {"BBS\\BLT\\DV.BLT", "bbs/Blt/DV.BLT", "bbs/Blt/DVG.BLT"},
      {"bbs/blt/TOPTEN.TXT", "bbs/Blt/TOPTEN.TXT", "bbs/Blt/TOPTENG.TXT"},
      {"BULLETIN.TXT", "BULLETIN.TXT", "BULLETIG.TXT"},
      {"NEWS", "NEWS", "NEWSG"},
      {"LONGNAMES", "LONGNAMES", "LONGNAMGS"},
  };
  // Creates the directory in mixed case, so the paths above must find it without regard to case
  // rather than make a second one.
  dir.put("bbs/Blt/keep", "");
  for (const auto& c : cases) {
    dir.put("DV.BUL", list(c.first, {"5,Ann"}));
    make("Bob", 3);
    EXPECT_TRUE(dir.has(c.plain)) << c.first;
    EXPECT_TRUE(dir.has(c.colour)) << c.first;
    // The first line goes back exactly as it was, with its own slashes and case, when the list is
    // rewritten.
    EXPECT_EQ(dir.get("DV.BUL").substr(0, std::string(c.first).size() + 2),
              std::string(c.first) + "\r\n");
  }
  EXPECT_FALSE(dir.has("DV.BLT"));
}

TEST_F(Bulletin, ABulletinThatCannotBeWrittenIsARuntimeError) {
  // None of these directories exist, and they are not created on the way; the failure reaches the
  // caller as an exception.
  dir.put("DV.BUL", list("NO\\SUCH\\DIR\\DV.BLT", {"5,Ann"}));
  d.s.NAME = "Bob";
  EXPECT_THROW(MAKE_BLT(d, 10), platform::RuntimeError);
}

// A list that is there but cannot be read keeps every score: the merge is a
// run-time error naming it, and nothing is written.
TEST(BulletinFile, AnUnreadableListIsKeptAndReported) {
  dv::testing::FakeFiles files;
  const std::string kept = list("DV.BLT", {" 900 ,Ann", " 500 ,Bob"});
  files.put("DV.BUL", kept);
  files.unreadable.insert("DV.BUL");
  dv::testing::FakePlatform fp{&files};
  Door d{fp.p};
  d.st.EXENAME = "DV";
  d.s.NAME = "Cy";
  try {
    MAKE_BLT(d, 100);
    // Reached when MAKE_BLT returns normally; without this the test would pass with no error
    // thrown.
    ADD_FAILURE() << "no error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 75);
    EXPECT_EQ(e.file(), "DV.BUL");
    EXPECT_EQ(e.system_error(), EACCES);
  }
  files.unreadable.clear();
  EXPECT_EQ(files.get("DV.BUL"), kept);
  EXPECT_FALSE(files.has("DV.BLT"));
}

TEST_F(Bulletin, LongNamesKeepTheScoreColumn) {
  make(std::string(60, 'x'), 42);
  std::string plain = dir.get("DV.BLT");
  size_t start = 0;
  // Skips three line ends to reach the fourth line, which holds place 1.
  for (int i = 0; i < 3; ++i) start = plain.find("\r\n", start) + 2;
  std::string place1 = plain.substr(start, plain.find("\r\n", start) - start);
  // 56 columns for place and name plus 10 for the score, set to the right. The name of 60
  // characters is cut to fit, so the score stays in its column.
  EXPECT_EQ(place1.size(), 66u);
  EXPECT_EQ(place1.substr(56), "        42");
}

TEST_F(Bulletin, CurrentScoreReplacesAndResorts) {
  dir.put("DV.BUL",
          list("DV.BLT", {"900,Ann", "800,Bob", "700,Cat", "0,NO NAME", "0,NO NAME",
                          "0,NO NAME", "0,NO NAME", "0,NO NAME", "0,NO NAME", "0,NO NAME"}));
  // Ann drops from 900 to 750 and so falls below Bob's 800, where MAKE_BLT would have kept the
  // 900. The entry keeps its spelling "Ann" although the player is "ann". Dee is not listed yet
  // and enters at the top with 850.
  d.s.NAME = "ann";
  MAKE_BLT_CURRENT(d, 750);
  d.s.NAME = "Dee";
  MAKE_BLT_CURRENT(d, 850);
  std::vector<std::string> e = entries();
  EXPECT_EQ(
      std::vector<std::string>(e.begin(), e.begin() + 5),
      (std::vector<std::string>{"850,Dee", "800,Bob", "750,Ann", "700,Cat", "0,NO NAME"}));
}

// The offer and the list, to a caller with an ANSI terminal.
class ShowBulletin : public Bulletin {
 protected:
  // Makes the list and both bulletins before each test, so SHOW_BLT finds them unless the test
  // damages or removes one.
  ShowBulletin() {
    connect(d, {.ansi = true, .irq = 4});
    d.s.LOGONMINS = d.st.DOOR_START_MIN;
    make("John Smith", 500);
  }
  const std::string offer = "Would you like to see the Top Ten List? [Y/n] > ";
};

TEST_F(ShowBulletin, DecliningShowsNothingAndEnterShowsTheList) {
  fp.line.type("n");
  SHOW_BLT(d, "Y");
  EXPECT_THAT(fp.line.sent, HasText("\x1b[11;1f\x1b[1;33;40m                " + offer));
  EXPECT_THAT(fp.line.sent, Not(HasText("Top Ten Scores")));

  fp.line.sent.clear();
  // The first ENTER takes the offer's default, which is yes.
  fp.line.type("\r\r");
  SHOW_BLT(d, "y");
  const std::string& sent = fp.line.sent;
  size_t at = sent.find(offer);
  ASSERT_NE(at, std::string::npos);
  const struct {
    const char* colour;
    const char* text;
  } lines[] = {{"\x1b[1;37;40m", "                            Deivarra Top Ten Scores"},
               {"\x1b[1;32;40m", "                      Last updated on 01-15-1993 at 09:05"},
               {"\x1b[1;33;40m", "====="},
               {"\x1b[1;31;40m", "           1. John Smith"},
               {"\x1b[1;36;40m", "           2. NO NAME"},
               {"\x1b[1;36;40m", "          10. NO NAME"},
               {"\x1b[1;33;40m", "====="}};
  for (const auto& l : lines) {
    // Searches on from the last match, so the lines must come in this order, and the second row of
    // = signs has to follow place 10. After a miss `at` stays put, and the remaining lines are
    // still checked.
    size_t next = sent.find(std::string(l.colour) + l.text, at);
    EXPECT_NE(next, std::string::npos) << l.text;
    if (next != std::string::npos) at = next;
  }
}

TEST_F(ShowBulletin, ADamagedListIsDeletedAndReported) {
  // At 5 bytes this is under the 10 a list needs. SHOW_BLT deletes such a file and says so, where
  // CHECKBLT puts a fresh list in its place.
  dir.put("DV.BUL", "short");
  fp.line.type("\r\r");
  SHOW_BLT(d, "");
  EXPECT_THAT(fp.line.sent, Not(HasText(offer)));  // not asked
  EXPECT_THAT(fp.line.sent, HasText("Sorry, couldn't find the Top Ten List!\x1b[0m\x07"));
  EXPECT_FALSE(dir.has("DV.BUL"));
}

TEST_F(ShowBulletin, AMissingBulletinIsARuntimeError) {
  // DV.BUL is still there, so the offer is made and ENTER accepts it. The coloured DVG.BLT also
  // remains, but it does not stand in for the plain bulletin, even for this ANSI caller.
  game.remove("DV.BLT");
  fp.line.type("\r");
  try {
    SHOW_BLT(d, "Y");
    ADD_FAILURE() << "no error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

}  // namespace
}  // namespace dv::door
