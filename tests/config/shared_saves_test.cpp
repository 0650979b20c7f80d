// The utility's saves while game sessions on other nodes use the same files.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "game/data/datafiles.h"
#include "tests/config/harness.h"
#include "tests/testing/lock_holder.h"

namespace dv::config {
namespace {

const char* kTwoGods =
    "Zeus\r\nJOHN SMITH\r\n 1000\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nOlympians\r\n"
    " 1\r\n 1\r\n 1\r\n"
    "Loki\r\nJane Doe\r\n 700\r\n 3\r\n 1.5\r\n .25\r\nZeus\r\nNone\r\n\r\nTricksters\r\n"
    " 2\r\n 1\r\n 1\r\n";

// What another node does meanwhile: actions run just before the answer of
// the given number (counted from 0) is handed out.
using Meanwhile = std::map<size_t, std::function<void()>>;

class MeanwhileConsole : public testing::FakeConsole {
 public:
  MeanwhileConsole(std::vector<std::string> answers, Meanwhile acts)
      : FakeConsole(std::move(answers)), acts_(std::move(acts)) {}
  bool read_line(std::string& line) override {
    auto act = acts_.find(read_++);
    if (act != acts_.end()) act->second();
    return FakeConsole::read_line(line);
  }

 private:
  size_t read_ = 0;
  Meanwhile acts_;
};

class SharedSaves : public InGameDir {
 protected:
  void SetUp() override {
    InGameDir::SetUp();
    put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
    put("USERS.DAT", kTwoGods);
  }
  int run_with(std::vector<std::string> answers, Meanwhile acts) {
    MeanwhileConsole c(std::move(answers), std::move(acts));
    testing::ScriptedRandom random;
    int code = run(c, random, clock, files);
    text = c.text;
    return code;
  }
  std::unique_ptr<game::PlayerTable> gods() {
    auto t = std::make_unique<game::PlayerTable>();
    game::load_players(files, *t);
    return t;
  }
  std::string text;
};

TEST_F(SharedSaves, TheEditorsChangesJoinASessionsSaveMadeWhileItWasOpen) {
  // The sysop sets Zeus's followers; before he saves, a session grows Zeus's
  // energy, Loki's followers, and enrols Ares.
  run_with({"2", "C", "5000", "Q", "Y", "", "Q"}, {{3, [this] {
                                                      game::PlayerTable t;
                                                      game::load_players(files, t);
                                                      t.slot[1].ENERGY = 9;
                                                      t.slot[2].FOLLOWER = 800;
                                                      t.slot[3] = t.slot[2];
                                                      t.slot[3].UNAME = "Ares";
                                                      t.slot[3].GNAME = "Ann Other";
                                                      t.USERS = 3;
                                                      game::save_players(files, t);
                                                    }}});
  auto t = gods();
  ASSERT_EQ(t->USERS, 3);
  EXPECT_EQ(t->slot[1].FOLLOWER, 5000);
  EXPECT_EQ(t->slot[1].ENERGY, 9);
  EXPECT_EQ(t->slot[2].FOLLOWER, 800);
  EXPECT_EQ(t->slot[3].UNAME, "Ares");
  EXPECT_TRUE(shows(slurp("USERS.DAT"), "Zeus\r\nJOHN SMITH\r\n 5000 \r\n 1 \r\n 9 \r\n"));
}

TEST_F(SharedSaves, ALockHeldByASessionLeavesEveryFileAndTheEditsKept) {
  std::optional<testing::LockHolder> session;
  // Held from the first save on; let go before the second. The busy
  // screen leads back to the editor, whose Q asks again.
  run_with({"2", "C", "5000", "Q", "Y", "", "Q", "Y", "", "Q"},
           {{4, [&] { session.emplace(dir / "DV.LCK"); }}, {7, [&] { session.reset(); }}});
  EXPECT_TRUE(shows(text,
                    "The game files are locked (DV.LCK) by a game session on another "
                    "node\nor by another copy of this utility. Nothing was written; try "
                    "again.\n"));
  EXPECT_EQ(count_of(text, "User Database Re-Written."), 1u);
  EXPECT_EQ(gods()->slot[1].FOLLOWER, 5000);  // saved at the second try
}

TEST_F(SharedSaves, MaintenanceWaitsForTheLockAndWritesNothingWhenItStaysTaken) {
  std::string base;
  for (int n = 1; n <= 260; ++n) base += "A\r\nB\r\nx\r\n\r\n\r\n\r\n\r\n";
  put("MESSAGES.DAT", base);
  std::optional<testing::LockHolder> session;
  run_with({"4", "Y", "", "Q"}, {{1, [&] { session.emplace(dir / "DV.LCK"); }}});
  EXPECT_TRUE(shows(text, "Nothing was written; try again."));
  EXPECT_EQ(slurp("MESSAGES.DAT"), base);
  EXPECT_GE(clock.total_slept(), std::chrono::seconds(30));
}

}  // namespace
}  // namespace dv::config
