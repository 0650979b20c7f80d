// What a god of one board of a league does to a god of another: the act as
// it travels, and the one rule by which the target's board settles it on his
// record, shared by the game (which shows a session its own acts) and the
// league (which settles those of other boards).
#pragma once

#include <cstdint>
#include <string>

#include "game/data/tables.h"

namespace dv::game {

// A god of another board of the league.
struct FarAddressee {
  std::string god;
  std::string board;
  bool operator==(const FarAddressee&) const = default;
};

enum class ActKind { kMiracle, kWork, kRespect };

// How a miracle's aftermath ended for its target.
enum class Outcome {
  kNone,      // no aftermath, or the attacker declined
  kKilled,    // the kill took
  kBanished,  // the banishment took
  kEluded,    // he eluded the kill: in Hell, his energy at 5
  kSpared,    // the banishment failed: 1000 followers and 10 respect his
};

struct FarAct {
  ActKind kind = ActKind::kMiracle;
  std::string by{};       // the acting god's name on his own board
  FarAddressee to{};      // the god acted on
  int32_t followers = 0;  // a miracle's loss, or a work's gain
  int32_t cuts = 0;       // how often the contest cut his respect
  Outcome outcome = Outcome::kNone;
  float respect = 0;  // respect he gains
  bool operator==(const FarAct&) const = default;
};

// An act settled on a god's board, told to him at his next login.
struct FarNotice {
  FarAct act;
  std::string from_board;  // the acting god's board
  int32_t lost = 0;        // the followers a miracle actually took
  bool took = true;        // false when he was already dead
  bool operator==(const FarNotice&) const = default;
};

// Settles `act` on `god`: a miracle's loss as the attacker's miracle
// computed it, then its respect cuts and its aftermath as the attacker's
// contest decided it; a god already dead stays as he is. A work adds its
// followers, a show of respect its respect. Returns the notice (without
// `from_board`).
FarNotice settle_far_act(God& god, const FarAct& act);

}  // namespace dv::game
