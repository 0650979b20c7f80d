// The player editor: pages through the gods of USERS.DAT, changes twelve of
// their thirteen fields and rewrites the file when the sysop confirms.
#pragma once

#include "config/ui.h"

namespace dv::config {

// Main-menu choice 2: pages through USERS.DAT, edits its gods and rewrites it.
void edit_players(Ui& ui);

}  // namespace dv::config
