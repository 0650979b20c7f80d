// Viewing the other faiths (V), working with the ally (W) and showing
// respect to a mightier god (R).
#pragma once

#include "game/game.h"

namespace dv::game {

void view_faiths(Game& g);     // V
void work_with_ally(Game& g);  // W
void show_respect(Game& g);    // R

}  // namespace dv::game
