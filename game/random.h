// The game's one source of random draws.
#pragma once

#include <cstdint>

namespace dv::game {

class Random {
 public:
  virtual ~Random() = default;
  // A real uniform in [0, 1); never 1.
  virtual float rnd() = 0;
  // INT(RND x n) + k: a whole number from k to k + n - 1.
  int32_t draw(int32_t n, int32_t k);
};

}  // namespace dv::game
