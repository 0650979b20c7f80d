// Merging one session's changes into files other nodes changed meanwhile.
#include "game/data/merge.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "tests/testing/case_name.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/gods.h"

namespace dv::game {
namespace {

// The merge cases count from this god's values: 1000 followers, and an energy and respect of 5.
God zeus() { return dv::testing::new_god("Zeus", "John Smith", "Olympians"); }

using Edit = std::function<void(God&)>;

// One god in slot 1 of all three tables: as loaded, as this side left him,
// as the file holds him now, and what the merge must give.
struct GodCase {
  const char* what;
  Edit end;   // this side's changes
  Edit now;   // the other node's changes meanwhile
  Edit want;  // applied to the god as loaded
  // kDeltas adds this side's growth to the fresh count, while kSet puts the typed count in its
  // place. With 5000 typed over 1000 and a fresh 1200, kSet gives 5000 where kDeltas would give
  // 5200.
  Counts counts = Counts::kDeltas;
  // At -1 the god was already dead at login, so the file's -1 is no news of a killing meanwhile
  // and must not override the 100 followers of his fresh start.
  int32_t login_followers = 1000;
};
// Failures name the case by its what.
void PrintTo(const GodCase& c, std::ostream* os) { *os << c.what; }

// Counts merge as now + (end - login): energy 6 + (8 - 5) = 9. A banishment or killing found in
// the file, or a killing here, beats that sum. Otherwise followers are held between 1 and
// INT32_MAX: 50 + (100 - 1000) = -850 becomes 1, and 2000000000 + 1999999000 becomes INT32_MAX.
// Texts and levels are not added: this side's value goes in where it differs from the one at
// login, else the file's stands.
const GodCase kGodCases[] = {
    {"both gained: each side's growth counts",
     [](God& g) { g.FOLLOWER = 1100, g.ENERGY = 8, g.RESPECT = 7.5f; },
     [](God& g) { g.FOLLOWER = 1300, g.ENERGY = 6, g.RESPECT = 6; },
     [](God& g) { g.FOLLOWER = 1400, g.ENERGY = 9, g.RESPECT = 8.5f; }},
    {"banished meanwhile stays banished, his other gains kept",
     [](God& g) { g.FOLLOWER = 1200, g.ENERGY = 9; }, [](God& g) { g.FOLLOWER = 0; },
     [](God& g) { g.FOLLOWER = 0, g.ENERGY = 9; }},
    {"killed meanwhile stays killed", [](God& g) { g.FOLLOWER = 1200; },
     [](God& g) { g.FOLLOWER = -1; }, [](God& g) { g.FOLLOWER = -1; }},
    {"killed here though the other node saw him grow", [](God& g) { g.FOLLOWER = -1; },
     [](God& g) { g.FOLLOWER = 1300; }, [](God& g) { g.FOLLOWER = -1; }},
    {"two sides' losses leave an active god one follower", [](God& g) { g.FOLLOWER = 100; },
     [](God& g) { g.FOLLOWER = 50; }, [](God& g) { g.FOLLOWER = 1; }},
    {"gains saturate at the 32-bit range", [](God& g) { g.FOLLOWER = 2000000000; },
     [](God& g) { g.FOLLOWER = 2000000000; }, [](God& g) { g.FOLLOWER = INT32_MAX; }},
    {"back after a notice: the fresh start stands", [](God& g) { g.FOLLOWER = 100; },
     [](God& g) { g.ENERGY = 6; }, [](God& g) { g.FOLLOWER = 100, g.ENERGY = 6; },
     Counts::kDeltas, -1},
    {"a text this side set replaces; one the other side set stays",
     [](God& g) { g.ENEMY = "Hera"; }, [](God& g) { g.ENEMY = "Ares", g.ALLY = "Apollo"; },
     [](God& g) { g.ENEMY = "Hera", g.ALLY = "Apollo"; }},
    {"a level this side set replaces; one left alone takes the fresh one",
     [](God& g) { g.MIRACLE = 3; }, [](God& g) { g.MIRACLE = 2, g.FPOWER = 4; },
     [](God& g) { g.MIRACLE = 3, g.FPOWER = 4; }},
    {"nothing changed here: the file's values stand", [](God&) {},
     [](God& g) { g.FOLLOWER = 1234, g.CONDITION = "cursed"; },
     [](God& g) { g.FOLLOWER = 1234, g.CONDITION = "cursed"; }},
    {"the sysop's typed count replaces the fresh one", [](God& g) { g.FOLLOWER = 5000; },
     [](God& g) { g.FOLLOWER = 1200, g.ENERGY = 7; },
     [](God& g) { g.FOLLOWER = 5000, g.ENERGY = 7; }, Counts::kSet},
};

class GodMerge : public ::testing::TestWithParam<GodCase> {};

TEST_P(GodMerge, AppliesOnlyThisSidesChanges) {
  const GodCase& c = GetParam();
  SCOPED_TRACE(c.what);
  auto login = std::make_unique<PlayerTable>();
  login->slot[1] = zeus();
  login->USERS = 1;
  // Set before the copies are made, so that end, now and want all start from the same count. Set
  // later, it would look like a change made during the session.
  login->slot[1].FOLLOWER = c.login_followers;
  auto end = std::make_unique<PlayerTable>(*login);
  auto now = std::make_unique<PlayerTable>(*login);
  God want = login->slot[1];
  c.end(end->slot[1]);
  c.now(now->slot[1]);
  c.want(want);
  // The result is written into now, which is both the fresh input and the output.
  merge_players(*login, *end, *now, c.counts);
  const God& got = now->slot[1];
  EXPECT_EQ(got.FOLLOWER, want.FOLLOWER);
  EXPECT_EQ(got.ENERGY, want.ENERGY);
  EXPECT_EQ(got.RESPECT, want.RESPECT);
  EXPECT_EQ(got.MIRACLE, want.MIRACLE);
  EXPECT_EQ(got.FPOWER, want.FPOWER);
  EXPECT_EQ(got.ENEMY, want.ENEMY);
  EXPECT_EQ(got.ALLY, want.ALLY);
  EXPECT_EQ(got.CONDITION, want.CONDITION);
}

INSTANTIATE_TEST_SUITE_P(Cases, GodMerge, ::testing::ValuesIn(kGodCases), [](const auto& info) {
  return dv::testing::case_name(info.param.what);
});

// A slot number alone does not identify a god. Slot 1 keeps its player under a new god name and
// still takes the gain of 500, while slot 2 has both names changed and takes nothing. Slot 3 lies
// beyond the gods known at login.
TEST(PlayerMerge, GodsAddedMeanwhileStayAndASlotHoldingAnotherGodIsLeftAlone) {
  auto login = std::make_unique<PlayerTable>();
  login->slot[1] = zeus();
  login->slot[2] = zeus();
  login->slot[2].UNAME = "Hera";
  login->slot[2].GNAME = "Jane Doe";
  login->USERS = 2;
  auto end = std::make_unique<PlayerTable>(*login);
  end->slot[1].FOLLOWER = 1500;
  end->slot[2].FOLLOWER = 0;  // banished by this session
  // Meanwhile the sysop renamed Zeus, the game was reset under Hera's slot,
  // and a newcomer joined.
  auto now = std::make_unique<PlayerTable>(*login);
  now->slot[1].UNAME = "Jupiter";
  now->slot[2].UNAME = "Athena";
  now->slot[2].GNAME = "Ann Other";
  now->slot[3] = zeus();
  now->slot[3].UNAME = "Ares";
  now->USERS = 3;
  merge_players(*login, *end, *now, Counts::kDeltas);
  EXPECT_EQ(now->USERS, 3);
  EXPECT_EQ(now->slot[1].UNAME, "Jupiter");  // still his player's god
  EXPECT_EQ(now->slot[1].FOLLOWER, 1500);
  // Carrying the banishment over would set this to 0 for a god the session never met.
  EXPECT_EQ(now->slot[2].FOLLOWER, 1000);  // not Hera any more: untouched
  EXPECT_EQ(now->slot[3].UNAME, "Ares");
}

TEST(Newcomer, IsAppendedAfterTheGodsNowInTheFileUnlessANameIsTakenOrItIsFull) {
  God ares = zeus();
  ares.UNAME = "Ares";
  ares.FGOD = "Spartans";
  struct {
    const char* what;
    const char* taken_name;
    const char* taken_followers;
    int gods_now;
    Newcomer want;
    // The slot the newcomer must get, one past gods_now, or 0 when he is refused.
    int slot;
  } cases[] = {
      {"free", "Hera", "Heraites", 3, Newcomer::kAppended, 4},
      {"name taken meanwhile, other letter case", "ARES", "Heraites", 3, Newcomer::kNameTaken,
       0},
      {"followers' name taken meanwhile", "Hera", "spartans", 3, Newcomer::kFollowersTaken, 0},
      {"the 98th god fits", "Hera", "Heraites", 97, Newcomer::kAppended, 98},
      {"full meanwhile", "Hera", "Heraites", 98, Newcomer::kFull, 0},
  };
  for (const auto& c : cases) {
    auto now = std::make_unique<PlayerTable>();
    // Slots count from 1. Each filler god is a copy of zeus(), so he shares GNAME with the
    // newcomer, and the appended cases show that this alone is no ground for refusal.
    for (int i = 1; i <= c.gods_now; ++i) {
      now->slot[i] = zeus();
      now->slot[i].UNAME = "God " + std::to_string(i);
      now->slot[i].FGOD = "Folk " + std::to_string(i);
    }
    // This overwrites a filler god, so gods_now must be at least 2 for the taken names to lie
    // among the gods in the file.
    now->slot[2].UNAME = c.taken_name;
    now->slot[2].FGOD = c.taken_followers;
    now->USERS = static_cast<float>(c.gods_now);
    int slot = 0;
    EXPECT_EQ(append_newcomer(ares, *now, slot), c.want) << c.what;
    EXPECT_EQ(slot, c.slot) << c.what;
    // The count must move together with the slot: 97 becomes 98 on an append, and 98 stays 98 when
    // full.
    EXPECT_EQ(now->USERS, c.gods_now + (c.slot ? 1 : 0)) << c.what;
    if (c.slot) {
      EXPECT_EQ(now->slot[c.slot].UNAME, "Ares") << c.what;
    }
  }
}

Message letter(const std::string& from, const std::string& to, const std::string& text) {
  Message m{from, to, {}};
  m.LINE[1] = text;
  return m;
}

void fill(MessageTable& t, std::initializer_list<Message> letters) {
  int k = 0;
  for (const Message& m : letters) t.slot[++k] = m;
  t.CHK = static_cast<float>(k);
}

// A deletion carries the slot it was made in and a copy of the letter. An equal letter in that
// slot is preferred, which picks the second of two identical ones. Failing that, an equal letter
// in another slot is taken, and with none left nothing is deleted. Deleting blanks TOGOD and keeps
// the slot, so the other letters do not move.
TEST(LetterDeletions, ApplyToTheLettersTheyWereMadeOn) {
  const Message a = letter("Hera", "Zeus", "hello");
  const Message b = letter("Ares", "Zeus", "war");
  // It has the same sender as b, so matching on the sender alone would delete it when b is gone.
  const Message other = letter("Ares", "Hera", "psst");
  const Message later = letter("Apollo", "Zeus", "sent meanwhile");
  struct {
    const char* what;
    std::vector<DeletedLetter> deleted;
    std::initializer_list<Message> now;
    std::vector<std::string> want_to;  // addressees afterwards
    int want_done;
  } cases[] = {
      {"in place, a letter appended meanwhile kept",
       {{2, b}},
       {a, b, other, later},
       {"Zeus", "", "Hera", "Zeus"},
       1},
      {"moved toward the start by maintenance", {{3, b}}, {b, other}, {"", "Hera"}, 1},
      {"gone from the base: nothing else is touched",
       {{2, b}},
       {a, other},
       {"Zeus", "Hera"},
       0},
      {"a changed letter at the place is not the one deleted",
       {{1, a}},
       {letter("Hera", "Zeus", "HELLO"), b},
       {"Zeus", "Zeus"},
       0},
      {"two identical letters, one deleted", {{2, a}}, {a, a}, {"Zeus", ""}, 1},
      {"two identical letters, both deleted", {{1, a}, {2, a}}, {a, a}, {"", ""}, 2},
  };
  for (const auto& c : cases) {
    auto now = std::make_unique<MessageTable>();
    fill(*now, c.now);
    // The same base held as the file's bytes.
    dv::testing::FakeFiles files;
    // This must come before the deletions, which change the table in place; both forms of the base
    // then start alike.
    save_messages(files, *now);
    MessageFile held;
    held.load(files);
    EXPECT_EQ(apply_deletions(c.deleted, *now), c.want_done) << c.what;
    EXPECT_EQ(apply_deletions(c.deleted, held), c.want_done) << c.what;
    for (size_t k = 0; k < c.want_to.size(); ++k) {
      EXPECT_EQ(now->slot[k + 1].TOGOD, c.want_to[k]) << c.what << ", letter " << k + 1;
      EXPECT_EQ(held.letter(static_cast<int>(k) + 1).TOGOD, c.want_to[k])
          << c.what << ", letter " << k + 1 << " of the file";
    }
  }
}

}  // namespace
}  // namespace dv::game
