#include "game/growth.h"

#include <cstdint>

#include "game/action_kit.h"

namespace dv::game {

namespace {

// Followers above each count earn the bonus beside it; the bonuses add up.
constexpr struct {
  int32_t above;
  int bonus;
} kEnergyBonus[] = {{1000, 1},    {5000, 2},     {10000, 2},     {500000, 2},    {1000000, 2},
                    {5000000, 2}, {10000000, 3}, {100000000, 3}, {1000000000, 3}};

}  // namespace

void GROWTH_STEP(Game& g) {
  g.section = 6000;
  God& god = g.god;
  double gain = (static_cast<double>(god.RESPECT) + static_cast<double>(god.ENERGY)) / 10.0;
  god.FOLLOWER = saturate(static_cast<double>(god.FOLLOWER) + gain);
  god.ENERGY += 1;
  g.section = 6100;
  int bonus = 0;
  for (const auto& b : kEnergyBonus)
    if (god.FOLLOWER > b.above) bonus += b.bonus;
  god.ENERGY += static_cast<float>(bonus);
}

}  // namespace dv::game
