// A newcomer: the two documents, the question whether to play, a free slot,
// and a god's name and a followers' name that no other god uses.
#pragma once

#include "game/game.h"

namespace dv::game {

// Enrols a new god for the caller; returns to go on to the command menu.
void enrol(Game& g);
// Tells a newcomer that his god's name (or, with `followers`, his followers'
// name) is in use, and asks enrolment's question again until he types one
// that `now` does not use; the answer goes into the current god.
void rename_newcomer(Game& g, const PlayerTable& now, bool followers);
// The lines of a full database, then the end of the session without saving.
// Never returns.
[[noreturn]] void database_full(Game& g);

}  // namespace dv::game
