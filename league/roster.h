// This board's own roster, read from the player file, and the league's top
// ten over every board's latest roster, with its two bulletins.
#pragma once

#include <string>
#include <vector>

#include "league/config.h"
#include "league/packet.h"
#include "league/state.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kBulletinFile = "LEAGUE.BLT";

// The public records of the gods of USERS.DAT (records without a name and
// the placeholder god of a new game left out). A god whose name or followers' name the league cannot carry is left
// out too and named in `skipped`. Throws platform::RuntimeError when the
// file cannot be read.
std::vector<RosterGod> own_roster(platform::Files& files,
                                  std::vector<std::string>* skipped = nullptr);

struct Placed {
  RosterGod god;
  std::string board;
};

// The ten best active gods of this board's roster `own` and the rosters
// held for the other boards of the league: by score, ties by board id and name.
std::vector<Placed> league_top_ten(const LeagueConfig& config, const LeagueState& state,
                                   const std::vector<RosterGod>& own);

// Rewrites LEAGUE.BLT and its colour twin LEAGUEG.BLT from `top`, dated `when`.
void write_bulletins(platform::Files& files, const LeagueConfig& config, const std::vector<Placed>& top,
                     const platform::DateTime& when);

// "YYYY-MM-DD HH:MM:SS".
std::string time_text(const platform::DateTime& t);
// The same digits as one number, YYYYMMDDHHMMSS.
uint64_t time_number(const platform::DateTime& t);

}  // namespace dv::league
