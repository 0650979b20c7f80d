// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "door/exit.h"
#include "game/flow.h"

namespace dv::game {
void run_session(Game& g) { door::EXIT_DOOR(g.d, "Y"); }
void enrol(Game&) {}
void command_menu(Game& g) { door::EXIT_DOOR(g.d, "Y"); }
void status_screen(Game&) {}
void GROWTH_STEP(Game&) {}
void quit_game(Game& g) { door::EXIT_DOOR(g.d, "Y"); }
void save_and_exit(Game& g) { door::EXIT_DOOR(g.d, "Y"); }
void end_session(Game& g) { door::EXIT_DOOR(g.d, "Y"); }
}  // namespace dv::game
