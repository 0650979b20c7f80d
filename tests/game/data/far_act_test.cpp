// How an act of another board's god is settled on the target's record,
// whatever he did meanwhile: the same rule on every board.
#include "game/data/far_act.h"

#include <gtest/gtest.h>

namespace dv::game {
namespace {

// Each cut takes 25 respect: two leave 10 of 60. A kill sets followers to -1 and a banishment to
// 0, whatever the loss. A spared god loses 60 of 90 but gains 1000, ending at 1030. A dead god, at
// -1, refuses a banishment, yet a work still adds to him: -1 + 100 = 99.
TEST(FarAct, SettlesAsTheAttackersContestDecided) {
  // clang-format off
  const struct {
    const char* what;
    int32_t followers;  // his count when the act arrives
    float respect;
    FarAct act;
    int32_t followers_after;
    float respect_after;
    float energy_after;
    bool took;
  } kCases[] = {
      {"a loss alone", 1000, 30, {.followers = 312}, 688, 30, 20, true},
      {"more followers than the roster said: the computed loss",
       5000, 30, {.followers = 312}, 4688, 30, 20, true},
      {"fewer: the loss may leave him below 0", 100, 30, {.followers = 312}, -212, 30, 20, true},
      {"killed after two cuts", 50, 60, {.followers = 60, .cuts = 2, .outcome = Outcome::kKilled},
       -1, 10, 20, true},
      {"banished, one cut", 90, 30, {.followers = 60, .cuts = 1, .outcome = Outcome::kBanished},
       0, 5, 20, true},
      {"eluded: Hell and energy 5", 0, 80,
       {.followers = 60, .cuts = 2, .outcome = Outcome::kEluded}, 0, 30, 5, true},
      {"spared: the failed banishment's gift", 90, 30,
       {.followers = 60, .outcome = Outcome::kSpared, .respect = 10}, 1030, 40, 20, true},
      {"already dead: stays dead and untouched", -1, 30,
       {.followers = 60, .cuts = 1, .outcome = Outcome::kBanished}, -1, 30, 20, false},
      {"a work on a dead ally brings him back", -1, 30,
       {.kind = ActKind::kWork, .followers = 100}, 99, 30, 20, true},
      {"respect shown", 1000, 30, {.kind = ActKind::kRespect, .respect = 3}, 1000, 33, 20, true},
  };
  // clang-format on
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    God god;
    god.FOLLOWER = c.followers;
    god.RESPECT = c.respect;
    // Starting at 20 shows that only the eluded outcome sets energy to 5.
    god.ENERGY = 20;
    FarNotice n = settle_far_act(god, c.act);
    EXPECT_EQ(god.FOLLOWER, c.followers_after);
    EXPECT_FLOAT_EQ(god.RESPECT, c.respect_after);
    EXPECT_FLOAT_EQ(god.ENERGY, c.energy_after);
    EXPECT_EQ(n.took, c.took);
    // A loss is reported only for a miracle that took effect; a work's followers are a gain, so
    // there the notice must say 0.
    EXPECT_EQ(n.lost, c.act.kind == ActKind::kMiracle && c.took ? c.act.followers : 0);
  }
}

}  // namespace
}  // namespace dv::game
