// The first stretch of a session: naming the door, starting it, the title
// screen while the tables load, and finding the caller's god.
#pragma once

#include "game/game.h"

namespace dv::game {

// The whole session, from start-up to the exit. Never returns normally.
void run_session(Game& g);

}  // namespace dv::game
