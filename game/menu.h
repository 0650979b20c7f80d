// The hub of a session: the status screen and the command menu, to which
// every login, enrolment and action comes back. A section hands over to the
// command menu by returning to the menu loop; every end of the session leaves
// through the door exit (platform::ProgramEnd).
#pragma once

#include "game/game.h"

namespace dv::game {

// The command menu loop. Never returns normally.
[[noreturn]] void command_menu(Game& g);
// The status screen.
void status_screen(Game& g);

}  // namespace dv::game
