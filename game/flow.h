// The session flow: start-up, enrolment, the command menu, growth, quitting.
// A section "hands over to the command menu" by returning to the menu loop;
// every end of the session leaves through the door exit (platform::ProgramEnd).
#pragma once

#include "game/game.h"

namespace dv::game {

// The whole session, from start-up to the exit. Never returns normally.
void run_session(Game& g);
// Enrols a new god for the caller; returns to go on to the command menu.
void enrol(Game& g);
// The command menu loop. Never returns normally.
[[noreturn]] void command_menu(Game& g);
// The status screen.
void status_screen(Game& g);
// Growth of the current god's followers and energy.
void GROWTH_STEP(Game& g);
// Quit: the quit question, the database rewrite, the top-ten list, the exit.
void quit_game(Game& g);
// Copies the current god into his slot and rewrites the player file, then
// the score, the bulletins and the exit. Never returns.
[[noreturn]] void save_and_exit(Game& g);
// The lines of a full database, then the end of the session without saving.
// Never returns.
[[noreturn]] void database_full(Game& g);
// Tells a newcomer that his god's name (or, with `followers`, his followers'
// name) is in use, and asks enrolment's question again until he types one
// that `now` does not use; the answer goes into the current god.
void rename_newcomer(Game& g, const PlayerTable& now, bool followers);
// The end of the session without saving: the score of the current god, the
// bulletins and the exit. Never returns.
[[noreturn]] void end_session(Game& g);

}  // namespace dv::game
