// A random source that hands out a script of draws and counts the draws
// taken. Past the end of the script it hands out zeros, or, for a test that
// must know every draw, fails the test and stops the code drawing.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <vector>

#include "game/data/random.h"

namespace dv::testing {

class ScriptedRandom : public game::Random {
 public:
  enum class Rule { kZerosAfter, kFailAfter };
  static constexpr Rule kZerosAfter = Rule::kZerosAfter;
  static constexpr Rule kFailAfter = Rule::kFailAfter;
  // Thrown by a draw past the end of a kFailAfter script.
  struct Exhausted {};

  explicit ScriptedRandom(Rule rule = kZerosAfter) : rule_(rule) {}
  ScriptedRandom(std::initializer_list<float> draws) : script_(draws) {}
  float rnd() override {
    ++taken;
    if (script_.empty()) {
      if (rule_ == kZerosAfter) return 0.0f;
      ADD_FAILURE() << "the code drew more than the script holds";
      throw Exhausted{};
    }
    float r = script_.front();
    script_.pop_front();
    return r;
  }
  void seed(double seconds) override { seeded_with = seconds; }
  void push(float r) { script_.push_back(r); }
  void add(std::initializer_list<float> draws) { script_.insert(script_.end(), draws); }
  void add(const std::vector<float>& draws) {
    script_.insert(script_.end(), draws.begin(), draws.end());
  }
  // Draws still in the script.
  size_t left() const { return script_.size(); }
  int taken = 0;
  double seeded_with = -1;

 private:
  Rule rule_ = kZerosAfter;
  std::deque<float> script_;
};

}  // namespace dv::testing
