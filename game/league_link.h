// What the game asks of the league when the board has one (LEAGUE.CFG in
// the game directory): the other boards' gods for a letter, a letter queued
// for another board, and the league's top-ten bulletin. Without a league the
// game holds no link and none of this is asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/far_act.h"
#include "game/data/tables.h"

namespace dv::game {

// The longest enemy or ally the player file's line holds, "God@BOARD" included.
inline constexpr size_t kMaxRelation = kNameMax;

class LeagueLink {
 public:
  using Addressee = game::FarAddressee;
  // A god of another board as his board's latest roster shows him: what the
  // game's contests read of a god.
  struct FarGod {
    std::string god;
    std::string board;
    std::string faith;  // his followers' name
    int32_t followers = 0;
    float respect = 0;
    float energy = 0;
    float power = 0;
    float defense = 0;
    float iq = 0;
    float miracle = 0;
  };
  using FarAct = game::FarAct;
  using Notice = game::FarNotice;
  virtual ~LeagueLink() = default;
  // The active gods of the other boards, for the list of addressees.
  virtual std::vector<Addressee> gods() = 0;
  // The god of another board's roster named exactly `tag` ("God@BOARD"), in
  // any standing; nothing when no roster holds him.
  virtual std::optional<FarGod> far_god(const std::string& tag) = 0;
  // The league god `typed` names: "God@BOARD" (letter case ignored), or a
  // god's name that only one board's active god bears; nothing when none.
  virtual std::optional<Addressee> find(const std::string& typed) = 0;
  // Queues letter `m` (its sender and lines) for `to`, to leave with the next
  // send. REQUIRES: the game directory's lock is held.
  virtual void queue(const Message& m, const Addressee& to) = 0;
  // Queues `acts` to leave with the next send. REQUIRES: the lock is held.
  virtual void act(const std::vector<FarAct>& acts) = 0;
  // The notices waiting for god `name` of this board, taken away (nobody
  // sees them twice). REQUIRES: the lock is held.
  virtual std::vector<Notice> take_notices(const std::string& name) = 0;
  // The league's plain top-ten bulletin; empty when none is there yet.
  virtual std::string bulletin() = 0;
  // The league's plain news bulletin; empty when none is there yet.
  virtual std::string news() = 0;
};

// "God@BOARD": how a god of another board is named in lists and relations.
inline std::string far_tag(const LeagueLink::Addressee& a) { return a.god + "@" + a.board; }

}  // namespace dv::game
