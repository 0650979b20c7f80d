#include "game/growth.h"

#include <cmath>
#include <cstdint>
#include <limits>


namespace dv::game {

namespace {

// Followers above each count earn the bonus beside it; the bonuses add up.
constexpr struct {
  int32_t above;
  int bonus;
} kEnergyBonus[] = {{1000, 1},    {5000, 2},     {10000, 2},     {500000, 2},    {1000000, 2},
                    {5000000, 2}, {10000000, 3}, {100000000, 3}, {1000000000, 3}};

// The whole part of `value`, held at the ends of the 32-bit range.
int32_t floor_saturated(double value) {
  double f = std::floor(value);
  if (f >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (f <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

}  // namespace

void GROWTH_STEP(Game& g) {
  g.section = 6000;
  God& god = g.god;
  double gain = (static_cast<double>(god.RESPECT) + static_cast<double>(god.ENERGY)) / 10.0;
  god.FOLLOWER = floor_saturated(static_cast<double>(god.FOLLOWER) + gain);
  god.ENERGY += 1;
  g.section = 6100;
  int bonus = 0;
  for (const auto& b : kEnergyBonus)
    if (god.FOLLOWER > b.above) bonus += b.bonus;
  god.ENERGY += static_cast<float>(bonus);
}

}  // namespace dv::game
