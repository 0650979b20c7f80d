#include "game/data/random.h"

#include <cmath>
#include <cstring>

namespace dv::game {

int32_t Random::draw(int32_t n, int32_t k) {
  return static_cast<int32_t>(std::floor(rnd() * static_cast<double>(n))) + k;
}

void SeededRandom::seed(double seconds) {
  uint64_t bits = 0;
  std::memcpy(&bits, &seconds, sizeof bits);
  state_ = bits ^ 0x9E3779B97F4A7C15ull;
}

float SeededRandom::rnd() {
  // One step of a split-mix sequence; the top 24 bits make the real.
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / 16777216.0f;
}

}  // namespace dv::game
