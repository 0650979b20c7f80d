/*
 * Scales a uniform real to a whole number: n = 6, k = 1 and a draw of 0.5 give 3 + 1 = 4.
 */
#include "game/random.h"

#include <cmath>

namespace dv::game {

int32_t Random::draw(int32_t n, int32_t k) {
  return static_cast<int32_t>(std::floor(rnd() * static_cast<double>(n))) + k;
}

}  // namespace dv::game
