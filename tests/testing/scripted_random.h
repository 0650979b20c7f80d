// A random source that hands out a script of draws, then zeros, and counts
// the draws taken.
#pragma once

#include <deque>
#include <initializer_list>

#include "game/data/random.h"

namespace dv::testing {

class ScriptedRandom : public game::Random {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<float> draws) : script_(draws) {}
  float rnd() override {
    ++taken;
    if (script_.empty()) return 0.0f;
    float r = script_.front();
    script_.pop_front();
    return r;
  }
  void seed(double seconds) override { seeded_with = seconds; }
  void push(float r) { script_.push_back(r); }
  int taken = 0;
  double seeded_with = -1;

 private:
  std::deque<float> script_;
};

}  // namespace dv::testing
