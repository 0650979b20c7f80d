// What the sysop's function keys do at the console: the chat with the
// caller, the shell, and switching the local display off and on.
#pragma once

#include "door/door.h"

namespace dv::door {

void sysop_chat(Door& d);
void sysop_shell(Door& d);
void toggle_display(Door& d);

}  // namespace dv::door
