/*
 * Settles on a god's record what a god of another board did to him. A work or a show of respect is
 * applied at once, even to a dead god. A miracle leaves the dead alone; otherwise loss, respect
 * cuts, outcome and gained respect follow in that order.
 */
#include "game/data/far_act.h"

#include <cmath>
#include <limits>

namespace dv::game {

namespace {

int32_t plus(int32_t count, double amount) {
  double v = std::floor(static_cast<double>(count) + amount);
  // The sum is clamped rather than wrapped: 2147483000 plus 1000 gives 2147483647.
  if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

float cut(float respect) { return respect > 25 ? respect - 25 : 1; }

}  // namespace

FarNotice settle_far_act(God& god, const FarAct& act) {
  FarNotice n;
  n.act = act;
  switch (act.kind) {
    case ActKind::kWork:
      god.FOLLOWER = plus(god.FOLLOWER, act.followers);
      return n;
    case ActKind::kRespect:
      god.RESPECT += act.respect;
      return n;
    case ActKind::kMiracle:
      break;
  }
  if (god.FOLLOWER < 0) {
    n.took = false;
    return n;
  }
  god.FOLLOWER = plus(god.FOLLOWER, -static_cast<double>(act.followers));
  n.lost = act.followers;
  // Each cut works on the last result, so 60 goes to 35, 10 and then 1; the bound keeps a huge
  // count from looping long.
  for (int32_t i = 0; i < act.cuts && i < 1000; ++i) god.RESPECT = cut(god.RESPECT);
  switch (act.outcome) {
    case Outcome::kNone:
      break;
    case Outcome::kKilled:
      god.FOLLOWER = -1;
      break;
    case Outcome::kBanished:
      god.FOLLOWER = 0;
      break;
    case Outcome::kEluded:
      god.FOLLOWER = 0;
      god.ENERGY = 5;
      break;
    case Outcome::kSpared:
      god.FOLLOWER = plus(god.FOLLOWER, 1000);
      break;
  }
  god.RESPECT += act.respect;
  return n;
}

}  // namespace dv::game
