// Banishing a god (B): the warning, the choice, the statistics screen and
// one contest whose loser goes to Hell.
#pragma once

#include "game/game.h"

namespace dv::game {

void banish_enemy(Game& g);  // B

}  // namespace dv::game
