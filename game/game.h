// The game context: the door, the tables, the current god and the random
// source, for one session. Each section of the game takes it by reference.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "door/door.h"
#include "game/data/datafiles.h"
#include "game/data/random.h"
#include "game/data/tables.h"
#include "game/league_link.h"

namespace dv::game {

struct Game {
  Game(door::Door& door, Random& random) : d(door), rng(random) {}
  door::Door& d;
  Random& rng;
  PlayerTable players;
  // The player table as loaded at start-up: what the session changed is the
  // difference between it and `players`, merged into the file at the end.
  PlayerTable login_players;
  MiracleTable miracles;
  // The message base, held only from the letter check's reading to its
  // rewrite: nothing later in the session reads it.
  std::unique_ptr<MessageFile> messages;
  // The caller's own god for the whole session, and his slot.
  God god;
  float ID = 0;
  // The session's count of work with the ally.
  float WORKING = 0;
  // The board's league, when LEAGUE.CFG turns one on; else none.
  LeagueLink* league = nullptr;
  // What this session did to gods of other boards, handed to the league with
  // the database rewrite at its normal end (lost with the session otherwise,
  // as its changes to the board's own gods are).
  std::vector<LeagueLink::FarAct> far_acts;
  // The act a miracle against a god of another board is recording, while it
  // runs; else null.
  LeagueLink::FarAct* far_act = nullptr;
  // The last numbered section entered, named by the error report.
  int section = 0;
};

}  // namespace dv::game
