// Saving the local screen and drawing a saved one again for the caller and
// on the console, around the chat and the shell.
#pragma once

#include "door/door.h"
#include "platform/screen.h"

namespace dv::door {

void SCRSAVE(Door& d, platform::SavedScreen& screen, int page, int snow);
void RESTORESCREEN(Door& d, const platform::SavedScreen& screen);

}  // namespace dv::door
