// Every end of a session: the quit question, the rewrite of the player file,
// the score for the top-ten list and the door exit.
#pragma once

#include "game/game.h"

namespace dv::game {

// Quit: the quit question, the database rewrite, the top-ten list, the exit.
void quit_game(Game& g);
// Copies the current god into his slot and rewrites the player file, then
// the score, the bulletins and the exit. Never returns.
[[noreturn]] void save_and_exit(Game& g);
// The end of the session without saving: the score of the current god, the
// bulletins and the exit. Never returns.
[[noreturn]] void end_session(Game& g);

}  // namespace dv::game
