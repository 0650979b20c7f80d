// The rules behind the menu commands, the letters and the login notices.
// Each returns when its section hands back to the command menu.
#pragma once

#include "game/game.h"

namespace dv::game {

void declare_ally(Game& g);      // A
void declare_enemy(Game& g);     // E
void perform_miracle(Game& g);   // M, with its aftermath
void banish_enemy(Game& g);      // B
void devise_miracle(Game& g);    // D
void view_faiths(Game& g);       // V
void work_with_ally(Game& g);    // W
void show_respect(Game& g);      // R
void send_messenger(Game& g);    // S
// The letter check at login.
void check_letters(Game& g);
// The notices for a god banished or killed meanwhile.
void banished_notice(Game& g);
void killed_notice(Game& g);

}  // namespace dv::game
