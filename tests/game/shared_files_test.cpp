// A session's rewrites on a game directory that another node changed while
// the session ran: nothing of the other node's is lost.
#include "game/shared_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "door/exit.h"
#include "game/data/datafiles.h"
#include "game/ending.h"
#include "tests/game/session_fixture.h"
#include "tests/testing/lock_holder.h"
#include "tests/testing/matchers.h"

namespace dv::game {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

// Zeus's caller at the end of a session on a game of Zeus and Hera.
class Rewrite : public SessionTest {
 protected:
  void SetUp() override {
    remote_caller("John Smith");
    write_players({god("Zeus", "John Smith"), god("Hera", "Jane Doe", 4000)});
    load_players(files, g.players);
    g.login_players = g.players;
    g.ID = 1;
    g.god = g.players.slot[1];
  }
  // Another node's save, made while this session ran.
  void meanwhile(const std::vector<God>& gods) { write_players(gods); }
  // Quits through the database rewrite; a run-time error ends in the report.
  void quit() {
    run([&] {
      try {
        save_and_exit(g);
      } catch (const platform::RuntimeError& e) {
        door::ERRORS(d, static_cast<platform::Error>(e.number()), g.section);
      }
    });
  }
  std::unique_ptr<PlayerTable> file() {
    auto t = std::make_unique<PlayerTable>();
    load_players(files, *t);
    return t;
  }
};

TEST_F(Rewrite, BothNodesGainsAreKeptAndAGodEnrolledMeanwhileStays) {
  g.god.FOLLOWER = 1100;              // grown here
  g.god.ENEMY = "Hera";               // declared here
  g.players.slot[2].FOLLOWER = 3800;  // a miracle against Hera
  God ares = god("Ares", "Ann Other");
  meanwhile({god("Zeus", "John Smith", 1050, 6), god("Hera", "Jane Doe", 4300), ares});
  type("\rn");
  quit();
  auto t = file();
  ASSERT_EQ(t->USERS, 3);
  EXPECT_EQ(t->slot[1].FOLLOWER, 1150);
  EXPECT_EQ(t->slot[1].RESPECT, 6);
  EXPECT_EQ(t->slot[1].ENEMY, "Hera");
  EXPECT_EQ(t->slot[2].FOLLOWER, 4100);
  EXPECT_EQ(t->slot[3].UNAME, "Ares");
  EXPECT_THAT(caller_text(), HasText("User database re-written."));
  EXPECT_TRUE(dir.has("DV.BUL"));
}

TEST_F(Rewrite, ANewcomerWhoseNamesWereTakenMeanwhileChoosesOthers) {
  g.players.USERS = 3;  // enrolled here into slot 3 as Ares of the Ares Faithful
  g.ID = 3;
  g.god = god("Ares", "John Smith");
  g.god.FOLLOWER = 1200;
  // Another node enrolled "ARES" of the "ARES Faithful" meanwhile.
  meanwhile({god("Zeus", "Someone"), god("Hera", "Jane Doe", 4000), god("ARES", "Ann Other")});
  type("Mars\rMartians\r\rn");
  quit();
  const std::string in_use =
      "That name is in use by another player.\r\nPlease choose another.\r\n";
  EXPECT_THAT(caller_text(),
              HasText(in_use + "\r\n\r\nWhat name shall you be known by (30 max)? Mars"))
      << testing::visible(caller_text());
  EXPECT_THAT(caller_text(),
              HasText(in_use + "Name of your Faithful Followers (30 max)? Martians"));
  auto t = file();
  ASSERT_EQ(t->USERS, 4);
  EXPECT_EQ(t->slot[3].UNAME, "ARES");
  EXPECT_EQ(t->slot[4].UNAME, "Mars");
  EXPECT_EQ(t->slot[4].FGOD, "Martians");
  EXPECT_EQ(t->slot[4].FOLLOWER, 1200);
}

TEST_F(Rewrite, ANewcomerWhoFindsTheDatabaseFullMeanwhileLeavesWithoutASave) {
  g.players.USERS = 3;
  g.ID = 3;
  g.god = god("Ares", "John Smith");
  std::vector<God> full;
  for (int i = 1; i <= 98; ++i) full.push_back(god("God " + std::to_string(i), "P"));
  meanwhile(full);
  const std::string before = dir.get("USERS.DAT");
  type("n");
  quit();
  EXPECT_THAT(caller_text(), HasText("Sorry, but the user database is full."));
  EXPECT_EQ(dir.get("USERS.DAT"), before);
}

// A writer killed part-way left its temporary file: the next rewrite sweeps
// it once it holds the lock, never while another node may be writing.
TEST_F(Rewrite, ATemporaryFileLeftBehindIsSweptUnderTheLock) {
  dir.put(".dvtmpK1lled", "half a USERS.DAT");
  type("\rn");
  quit();
  EXPECT_THAT(caller_text(), HasText("User database re-written."));
  EXPECT_FALSE(dir.has(".dvtmpK1lled"));
}

TEST_F(Rewrite, ALockHeldElsewhereTimesOutWithAClearMessageAndNoSave) {
  g.god.FOLLOWER = 1100;
  const std::string before = dir.get("USERS.DAT");
  dir.put(".dvtmpWr1ter", "the other node's USERS.DAT being written");
  {
    testing::LockHolder other_node(dir / "DV.LCK");
    quit();
  }
  EXPECT_THAT(caller_text(),
              HasText("The game files are in use on another node; gave up waiting for "
                      "them.\r\n"));
  EXPECT_THAT(caller_text(), Not(HasText("User database re-written.")));
  EXPECT_EQ(dir.get("USERS.DAT"), before);
  EXPECT_THAT(dir.get("LINTEL.ERR"), HasText("ERROR #  24  in Line 10000 "))
      << dir.get("LINTEL.ERR");
  EXPECT_GE(clock.total_slept(), std::chrono::seconds(30));
  EXPECT_TRUE(dir.has(".dvtmpWr1ter"));
}

std::string letter(int n, const std::string& to) {
  return "Hera\r\n" + to + "\r\nletter " + std::to_string(n) + "\r\n\r\n\r\n\r\n\r\n";
}

TEST(LetterRewrite, ADeletionLandsOnItsLetterAndLettersSentMeanwhileStay) {
  // More letters than the table holds: those past it are kept as bytes.
  testing::FakeFiles dir;
  testing::FakePlatform fp(&dir);
  door::Door d(fp.p);
  testing::ScriptedRandom rng;
  auto g = std::make_unique<Game>(d, rng);
  std::string base;
  for (int n = 1; n <= 520; ++n) base += letter(n, n == 3 || n == 510 ? "Zeus" : "Apollo");
  dir.put("MESSAGES.DAT", base);
  ASSERT_TRUE(read_letters(*g));
  ASSERT_EQ(g->messages->count(), 500);
  std::vector<DeletedLetter> deleted = {{3, g->messages->letter(3)}};
  g->messages->erase(3);
  // Another node sends Zeus a letter while he reads his.
  Message sent{"Ares", "Zeus", {}};
  sent.LINE[1] = "sent meanwhile";
  post_letter(*g, sent);
  rewrite_letters(*g, deleted);
  std::string want = base;
  want.replace(want.find(letter(3, "Zeus")), letter(3, "Zeus").size(), letter(3, ""));
  want += "Ares\r\nZeus\r\nsent meanwhile\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(dir.get("MESSAGES.DAT"), want);
  EXPECT_FALSE(d.st.error_resumed);
}

TEST(LetterRewrite, LettersAreReadEvenWhereNoLockFileCanBeMade) {
  testing::TempDir dir;
  platform::posix::PosixFiles game(dir.path());
  testing::FakePlatform fp(&game);
  door::Door d(fp.p);
  testing::ScriptedRandom rng;
  auto g = std::make_unique<Game>(d, rng);
  dir.put("MESSAGES.DAT", letter(1, "Zeus"));
  std::filesystem::create_symlink("no/such/dir/DV.LCK", dir.path() / "DV.LCK");
  ASSERT_TRUE(read_letters(*g));
  EXPECT_EQ(g->messages->letter(1).TOGOD, "Zeus");
  rewrite_letters(*g, {});  // the rewrite needs the lock: a failure resumed after
  EXPECT_TRUE(d.st.error_resumed);
  EXPECT_EQ(d.st.resumed_errnum, 75);
  EXPECT_EQ(d.st.resumed_file, "DV.LCK");  // for the sysop's line at the exit
  EXPECT_EQ(d.st.resumed_system_error, ENOENT);
  EXPECT_EQ(dir.get("MESSAGES.DAT"), letter(1, "Zeus"));
}

}  // namespace
}  // namespace dv::game
