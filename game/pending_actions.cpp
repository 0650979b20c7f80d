// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "game/actions.h"

namespace dv::game {
void declare_ally(Game&) {}
void declare_enemy(Game&) {}
void perform_miracle(Game&) {}
void banish_enemy(Game&) {}
void devise_miracle(Game&) {}
void view_faiths(Game&) {}
void work_with_ally(Game&) {}
void show_respect(Game&) {}
void send_messenger(Game&) {}
void check_letters(Game&) {}
void banished_notice(Game&) {}
void killed_notice(Game&) {}
}  // namespace dv::game
