// Game initialisation: a new game's message base, miracle table and stories
// and player file, after the sysop has confirmed the warning.
#pragma once

#include "config/ui.h"

namespace dv::config {

// Main-menu choice 5: after a warning, writes every game file with its first
// content.
void initialise_game(Ui& ui);

}  // namespace dv::config
