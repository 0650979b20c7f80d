// What may follow a miracle that left the sworn enemy weak: the attempt to
// kill an enemy without followers, or to banish one with fewer than 100.
#pragma once

#include "game/game.h"

namespace dv::game {

// The kill question for `enemy` (his slot, or for a god of another board the
// session's copy of him); returns to the menu, or ends the session when the
// attempt fails.
void try_to_kill(Game& g, God& enemy);
// The banishment question for `enemy`; likewise.
void try_to_banish(Game& g, God& enemy);
// The same for the god in slot `enemy`.
void try_to_kill(Game& g, int enemy);
void try_to_banish(Game& g, int enemy);

}  // namespace dv::game
