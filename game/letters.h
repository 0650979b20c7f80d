// Letters between gods: writing one (S) and the check at login that shows a
// god his letters and lets him delete them.
#pragma once

#include "game/game.h"

namespace dv::game {

void send_messenger(Game& g);  // S
// The letter check at login.
void check_letters(Game& g);

}  // namespace dv::game
