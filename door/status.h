// The sysop's status line and functions: help line, chat, shell, display.
#pragma once

#include "door/door.h"
#include "platform/screen.h"

namespace dv::door {

void STATUSLINE(Door& d);
void HOME(Door& d);
void SCRSAVE(Door& d, platform::SavedScreen& screen, int page, int snow);
void RESTORESCREEN(Door& d, const platform::SavedScreen& screen);
void sysop_chat(Door& d);
void sysop_shell(Door& d);
void toggle_display(Door& d);

}  // namespace dv::door
