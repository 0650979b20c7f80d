/*
 * Sets the current god's best miracle from the size of his following, upward or downward. A table
 * scan turns the follower count into a level, and the command compares that level with the stored
 * one to pick one of three outcomes: unchanged, lowered or raised.
 */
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
// The order must stay descending, because the scan stops at the first threshold exceeded; in
// ascending order any count above 1000 would earn level 2.
constexpr Step kLevels[] = {
    {999999999, 25}, {750000000, 24}, {500000000, 23}, {250000000, 22}, {99999999, 21},
    {75000000, 20},  {50000000, 19},  {25000000, 18},  {9999999, 17},   {7500000, 16},
    {5000000, 15},   {2500000, 14},   {999999, 13},    {750000, 12},    {500000, 11},
    {250000, 10},    {99999, 9},      {75000, 8},      {25000, 7},      {9999, 6},
    {7500, 5},       {5000, 4},       {2500, 3},       {1000, 2},
};

float level_for(int32_t followers) {
  // The test is strict: 2500 followers fail 2500 but pass 1000, giving level 2, while 2501 give
  // level 3.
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
    door::OUT_PUT(g.d, 1);
    say(g, "You have not gained enough followers to devise a more powerful miracle.",
        {.fg = 12});
  } else if (g.god.MIRACLE > devise) {
    g.section = 4430;
    g.god.MIRACLE = devise;
    door::OUT_PUT(g.d, 1);
    say(g, "You have lost too many followers!", {.fg = 15});
    say(g, "Your most powerful Miracle is: }" + miracle_name(g, devise) + "}!",
        {.fg = 3, .markup = 1});
    say(g, "GAIN MORE FOLLOWERS!", {.fg = 12});
  } else {
    g.section = 4440;
    g.god.MIRACLE = devise;
    door::OUT_PUT(g.d, 2);
    say(g, "You succeeded in devising a more powerful Miracle!", {.fg = 15});
    say(g, "Your strongest Miracle is now: }" + miracle_name(g, devise) + "}!",
        {.fg = 3, .markup = 1});
  }
  door::ENTER(g.d);
}

}  // namespace dv::game
