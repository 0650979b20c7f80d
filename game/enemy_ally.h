// Declaring a sworn enemy (E) and a sworn ally (A): twin flows that loop
// until the player confirms a god or confirms having none.
#pragma once

#include "game/game.h"

namespace dv::game {

void declare_ally(Game& g);   // A
void declare_enemy(Game& g);  // E

}  // namespace dv::game
