// The notices at login for a god banished or killed while he was away.
#pragma once

#include "game/game.h"

namespace dv::game {

void banished_notice(Game& g);
void killed_notice(Game& g);

}  // namespace dv::game
