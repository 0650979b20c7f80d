// The notices at login for a god banished or killed while he was away, and
// for acts of other boards' gods settled on his record.
#pragma once

#include "game/game.h"

namespace dv::game {

void banished_notice(Game& g);
void killed_notice(Game& g);
// What gods of other boards of the league did to the current god while he
// was away (taken, so told once); nothing without a league.
void league_notices(Game& g);

}  // namespace dv::game
