/*
 * Runs GROWTH_STEP once for each row of a table of gods. It checks the followers and energy that
 * the step leaves, and that respect stays as it was. One game over a fake platform serves the
 * whole table, so a row sets all three god fields itself before its step.
 */
#include "game/growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/testing/fakes.h"
#include "tests/testing/scripted_random.h"

namespace dv::game {
namespace {

TEST(Growth, FollowersAndEnergy) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const struct {
    const char* what;
    int32_t followers;
    float respect, energy;
    int32_t followers_after;
    float energy_after;
  } cases[] = {
      {"a new god", 1000, 5, 5, 1001, 7},
      {"1000 exactly stays at the threshold", 1000, 2, 3, 1000, 4},
      {"600000: 1 + 1 + 2 + 2 + 2", 600000, 0, 0, 600000, 8},
      {"a tenth lost by rounding down", 5, 1, 0, 5, 1},
      {"every threshold passed", 1000000000, 10, 0, 1000000001, 21},
      {"a large following still grows by small steps", 123456789, 5, 5, 123456790, 23},
      {"the sum holds at the top of the range", kMax - 1, 100, 100, kMax, 121},
  };
  dv::testing::FakePlatform fp;
  door::Door d(fp.p);
  dv::testing::ScriptedRandom rng;
  Game g(d, rng);
  for (const auto& c : cases) {
    g.god.FOLLOWER = c.followers;
    g.god.RESPECT = c.respect;
    g.god.ENERGY = c.energy;
    GROWTH_STEP(g);
    EXPECT_EQ(g.god.FOLLOWER, c.followers_after) << c.what;
    // Exact comparison works here: the expected energies are small whole numbers, which a float
    // holds without rounding.
    EXPECT_EQ(g.god.ENERGY, c.energy_after) << c.what;
    EXPECT_EQ(g.god.RESPECT, c.respect) << c.what;
  }
}

}  // namespace
}  // namespace dv::game
