// Settling on this board the acts other boards' gods did to its gods: each
// act once (by its board and number), on the god's record as USERS.DAT holds
// it then, in one order every board would take (the packet's number, then
// the acting board's id, then the act's number). Each settled act leaves a
// notice for its target, a line of news, a record for the next send and, for
// a miracle, a letter telling the attacker what it did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/config.h"
#include "league/report.h"
#include "league/world.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace dv::league {

// An act against a god of this board, as an applied packet brought it.
struct ArrivedAct {
  uint64_t sequence = 0;  // the packet's number
  std::string origin;     // the acting board
  LeagueAct act;
};

// Puts `acts` in the order they are settled in.
void order_acts(std::vector<ArrivedAct>& acts);

// Settles `acts` (those of other boards against gods of this board) on
// USERS.DAT. The gods' records as they were found and left are kept in
// `world` (saved) until USERS.DAT holds them, so that a run cut short is
// finished by finish_settlement. REQUIRES: the game lock is held.
void settle_acts(platform::Files& files, const LeagueConfig& config, World& world,
                 std::vector<ArrivedAct> acts, platform::Clock& clock, Report& report);

// Finishes a settlement a crash cut short: a god USERS.DAT still holds as
// the settlement found him gets what it left him. Saves `world` when it
// changed. REQUIRES: the game lock is held.
void finish_settlement(platform::Files& files, World& world, Report& report);

// The letter that tells the attacker what his miracle did, from the god it
// was performed against.
LeagueLetter result_letter(const SettledAct& settled, const std::string& target_faith);

}  // namespace dv::league
