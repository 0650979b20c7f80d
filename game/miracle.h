// Performing a miracle (M) against the sworn enemy: the list, the choice,
// the contest draws, the converted and lost followers, and how the turn ends.
#pragma once

#include "game/game.h"

namespace dv::game {

void perform_miracle(Game& g);  // M, with its aftermath

}  // namespace dv::game
