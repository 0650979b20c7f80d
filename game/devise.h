// Devising a miracle (D): the best miracle follows the size of the following.
#pragma once

#include "game/game.h"

namespace dv::game {

void devise_miracle(Game& g);  // D

}  // namespace dv::game
