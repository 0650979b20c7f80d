#include "game/devise.h"

#include <cstdint>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"

namespace dv::game {

namespace {

// The level earned: the first threshold the count exceeds, else level 1.
struct Step {
  int32_t above;
  int level;
};
constexpr Step kLevels[] = {
    {999999999, 25}, {750000000, 24}, {500000000, 23}, {250000000, 22}, {99999999, 21},
    {75000000, 20},  {50000000, 19},  {25000000, 18},  {9999999, 17},   {7500000, 16},
    {5000000, 15},   {2500000, 14},   {999999, 13},    {750000, 12},    {500000, 11},
    {250000, 10},    {99999, 9},      {75000, 8},      {25000, 7},      {9999, 6},
    {7500, 5},       {5000, 4},       {2500, 3},       {1000, 2},
};

float level_for(int32_t followers) {
  for (const Step& s : kLevels)
    if (followers > s.above) return static_cast<float>(s.level);
  return 1;
}

}  // namespace

void devise_miracle(Game& g) {
  g.section = 4410;
  float devise = level_for(g.god.FOLLOWER);
  if (devise == g.god.MIRACLE) {
    g.section = 4420;
    breaks(g, 1);
    say(g, 12, "You have not gained enough followers to devise a more powerful miracle.");
  } else if (g.god.MIRACLE > devise) {
    g.section = 4430;
    g.god.MIRACLE = devise;
    breaks(g, 1);
    say(g, 15, "You have lost too many followers!");
    say_marked(g, 3, "Your most powerful Miracle is: }" + miracle_name(g, devise) + "}!");
    say(g, 12, "GAIN MORE FOLLOWERS!");
  } else {
    g.section = 4440;
    g.god.MIRACLE = devise;
    breaks(g, 2);
    say(g, 15, "You succeeded in devising a more powerful Miracle!");
    say_marked(g, 3, "Your strongest Miracle is now: }" + miracle_name(g, devise) + "}!");
  }
  door::ENTER(g.d);
}

}  // namespace dv::game
