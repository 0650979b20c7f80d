// What the game asks of the league when the board has one (LEAGUE.CFG in
// the game directory): the other boards' gods for a letter, a letter queued
// for another board, and the league's top-ten bulletin. Without a league the
// game holds no link and none of this is asked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/tables.h"

namespace dv::game {

class LeagueLink {
 public:
  // A god of another board of the league.
  struct Addressee {
    std::string god;
    std::string board;
  };
  virtual ~LeagueLink() = default;
  // The active gods of the other boards, for the list of addressees.
  virtual std::vector<Addressee> gods() = 0;
  // The league god `typed` names: "God@BOARD" (letter case ignored), or a
  // god's name that only one board's active god bears; nothing when none.
  virtual std::optional<Addressee> find(const std::string& typed) = 0;
  // Queues letter `m` (its sender and lines) for `to`, to leave with the next
  // send. REQUIRES: the game directory's lock is held.
  virtual void queue(const Message& m, const Addressee& to) = 0;
  // The league's plain top-ten bulletin; empty when none is there yet.
  virtual std::string bulletin() = 0;
};

}  // namespace dv::game
