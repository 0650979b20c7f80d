// The league as the game sees it: the game's LeagueLink over LEAGUE.CFG and
// LEAGUE.DAT, read afresh at each question so that a receive between two
// questions of a session is seen.
#pragma once

#include <memory>

#include "game/league_link.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace dv::league {

// The link for a game directory with LEAGUE.CFG; nullptr without it, so that
// no league code runs. Problems (a damaged LEAGUE.CFG or LEAGUE.DAT) go to
// LEAGUE.LOG only, never to the caller's line, and leave the league silent.
std::unique_ptr<game::LeagueLink> open_game_link(platform::Files& files,
                                                 platform::Clock& clock);

// The league god `typed` names among `gods`: "God@BOARD" (letter case
// ignored), or a god's name that only one board's god bears.
std::optional<game::LeagueLink::Addressee> find_addressee(
    const std::vector<game::LeagueLink::Addressee>& gods, const std::string& typed);

}  // namespace dv::league
