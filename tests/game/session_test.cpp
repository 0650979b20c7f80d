/*
 * Plays sessions from start to end through run_session and then checks what they leave behind: the
 * recorded screens, the game's state in g, and the files. The fake keyboard holds its keys until
 * the session asks for them, so a test queues its whole script before the run. F8 or a quit in
 * that script brings the session back to the test. One fixture object serves all the cases of a
 * table, so each case first resets the files, frames or player that the case before it left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/data/datafiles.h"
#include "game/startup.h"
#include "tests/game/session_fixture.h"
#include "tests/testing/matchers.h"

namespace dv::game {
namespace {

using dv::testing::HasText;

using std::chrono::milliseconds;

// The length is given because the first byte is NUL: built from the literal alone, the string
// would end there and be empty.
const std::string kF8("\x00\x42", 2);  // the sysop's key that ends the session

// Whole sessions from the door's start-up, played by the sysop at the
// console (a local session: the caller is "SysOp").
class Session : public SessionTest {
 protected:
  void SetUp() override {
    local_session();
    // The start-up needs this table before it asks for a key; without it the session ends in an
    // error report, as the last test shows.
    write_miracles();
  }
};

TEST_F(Session, TitleScreenAndLoadingDots) {
  const struct {
    const char* what;
    bool players;
    // With a player file there are four dots, without one three: the 0x0D dot is the one that
    // drops out.
    std::vector<uint8_t> dots;  // attributes of the dots, in order
  } cases[] = {
      {"player file read to its end", true, {0x0E, 0x0D, 0x0C, 0x0B}},
      {"no player file", false, {0x0E, 0x0C, 0x0B}},
  };
  for (const auto& c : cases) {
    // The second case would otherwise find the players written for the first.
    files.remove("USERS.DAT");
    if (c.players) write_players({god("Ares", "Someone"), god("Hera", "Another")});
    const std::string before = dir.get("USERS.DAT");
    recorder.frames.clear();
    press("\r");
    press_key(kF8);  // at the first question of the enrolment
    // Taken before the run, because the pauses move the fake clock on and the seed is compared
    // with the moment of the start.
    platform::DateTime start = clock.now();
    run([&] { run_session(g); });

    const std::string loading = "Please wait while data files are loaded";
    std::string done_row = loading + std::string(c.dots.size(), '.') + "Done!";
    const FrameRecorder::Frame* done = recorder.first_with(18, done_row);
    ASSERT_NE(done, nullptr) << c.what;
    const struct {
      int row, col;
      const char* text;
      uint8_t attr;
    } title[] = {{6, 36, "DEIVARRA", 0x0E},
                 {7, 34, "Version 1.22", 0x0B},
                 {9, 19, "An online game of Creation and Destruction", 0x03},
                 {10, 18, "Written for almost any type of BBS Software!", 0x03},
                 {18, 15, done_row.c_str(), 0x0D}};
    for (const auto& t : title) {
      // Columns count from 1 and find() from 0. A missing text gives npos, which equals no column,
      // so it fails here too.
      EXPECT_EQ(done->row(t.row).find(t.text), static_cast<size_t>(t.col - 1))
          << c.what << ": " << t.text;
      EXPECT_EQ(done->attr(t.row, t.col), t.attr) << c.what << ": " << t.text;
    }
    // Each dot and "Done!" come a pause of about a second after the last.
    milliseconds last = recorder.first_with(18, loading)->at;
    // One pass more than there are dots: the last measures the pause before "Done!", of which the
    // "D" is enough. Each text sought is a beginning of done_row, which was found above, so
    // first_with cannot return null here.
    for (size_t i = 0; i <= c.dots.size(); ++i) {
      std::string upto = loading + std::string(i, '.');
      if (i == c.dots.size()) upto += "D";
      if (i < c.dots.size()) {
        upto += ".";
        // The loading text is 39 characters long and starts in column 15, so dot 0 stands in
        // column 54.
        EXPECT_EQ(done->attr(18, 15 + static_cast<int>(loading.size() + i)), c.dots[i])
            << c.what << ": dot " << i;
      }
      milliseconds at = recorder.first_with(18, upto)->at;
      EXPECT_GE(at - last, milliseconds(950)) << c.what << ": pause " << i;
      EXPECT_LE(at - last, milliseconds(1050)) << c.what << ": pause " << i;
      last = at;
    }
    // Five back from the end of the row is the "D": with four dots the row has 48 characters, and
    // 15 + 48 - 5 is column 58.
    EXPECT_EQ(done->attr(18, 15 + static_cast<int>(done_row.size()) - 5), 0x0E);
    EXPECT_EQ(dir.get("USERS.DAT"), before) << c.what;
    // Seeded from the time of day, its fraction included.
    EXPECT_DOUBLE_EQ(rng.seeded_with,
                     platform::seconds_of_day(start) + start.millisecond / 1000.0)
        << c.what;
  }
}

TEST_F(Session, TheCallerIsFoundByHisExactName) {
  const struct {
    const char* what;
    std::vector<God> gods;
    float id;  // 0: a newcomer
  } cases[] = {
      {"the first exact match",
       {god("Ares", "SYSOP"), god("Zeus", "SysOp"), god("Hera", "SysOp")},
       2},
      {"other letter case is a newcomer", {god("Ares", "sysop"), god("Hera", "SYSOP")}, 0},
  };
  for (const auto& c : cases) {
    write_players(c.gods);
    // g outlives the case: the 2 found by the first would otherwise still stand there when the
    // second expects 0.
    g.ID = 0;
    g.god = God{};
    recorder.frames.clear();
    press("\r");
    press_key(kF8);
    run([&] { run_session(g); });
    EXPECT_EQ(g.ID, c.id) << c.what;
    if (c.id != 0) {
      EXPECT_EQ(g.god.UNAME, "Zeus") << c.what;
    } else {
      // The F8 comes before the enrolment gives a slot, so the ID is still 0 and the screen has to
      // show that the caller was taken for a newcomer.
      EXPECT_NE(recorder.first_with(1, "NEW PLAYER!!!"), nullptr) << c.what;
    }
  }
}

// The same sessions with the game's files in memory, where a full disk is a
// flag.
class SessionInMemory : public SessionTest {
 protected:
  SessionInMemory() : SessionTest(Where::kMemory) {}
  void SetUp() override {
    local_session();
    write_miracles();
  }
};

TEST_F(SessionInMemory, AFailedRewriteIsReportedWithItsSectionAndKeepsTheOldFile) {
  write_players({god("Ares", "Someone"), god("Hera", "Another")});
  const std::string before = memory.get("USERS.DAT");
  press("\rnn\rZeus\rLight\r\r");  // a newcomer enrols
  press("qy");                     // and quits at once
  // The newcomer makes the table three gods long, so its rewrite cannot fit in one byte less than
  // the file of two. The limit comes after write_players, whose own file would already break it.
  memory.max_file_size = before.size() - 1;
  run([&] { run_session(g); });
  EXPECT_EQ(memory.get("USERS.DAT"), before);
  EXPECT_THAT(memory.get("LINTEL.ERR"), HasText("Lintel: ERROR #  61  in Line 10000  ON "))
      << memory.get("LINTEL.ERR");
  // A quit that saves leaves this bulletin; a failed rewrite must end the session before it is
  // written.
  EXPECT_FALSE(memory.has("DV.BUL"));
}

TEST_F(Session, AMissingMiracleTableStopsTheStartUp) {
  files.remove("MIRACLE.DAT");
  run([&] { run_session(g); });
  EXPECT_THAT(dir.get("LINTEL.ERR"), HasText(" in Line 20  ON ")) << dir.get("LINTEL.ERR");
  EXPECT_FALSE(dir.has("USERS.DAT"));
}

}  // namespace
}  // namespace dv::game
