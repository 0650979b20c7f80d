// The game's one source of random draws.
#pragma once

#include <cstdint>

namespace dv::game {

class Random {
 public:
  virtual ~Random() = default;
  // A real uniform in [0, 1); never 1.
  virtual float rnd() = 0;
  // Starts the draws from the seconds of the day, fraction included. A
  // scripted source keeps its script.
  virtual void seed(double /*seconds*/) {}
  // INT(RND x n) + k: a whole number from k to k + n - 1.
  int32_t draw(int32_t n, int32_t k);
};

// The session's generator: a 64-bit mixing generator whose reals carry 24
// bits, so a draw is exactly representable as a single and never reaches 1.
class SeededRandom : public Random {
 public:
  void seed(double seconds) override;
  float rnd() override;

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace dv::game
