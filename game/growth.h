// The game's clock: each step the following grows by a tenth of respect and
// energy together, and energy is replenished with a bonus for a large
// following.
#pragma once

#include "game/game.h"

namespace dv::game {

// Growth of the current god's followers and energy.
void GROWTH_STEP(Game& g);

}  // namespace dv::game
