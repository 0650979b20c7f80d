// The configuration editor: the drop file and where it lies, the BBS name,
// the sysop's names and the line and screen settings of line 7, written to
// DV.CFG only when the sysop confirms.
#pragma once

#include "config/cfgfile.h"
#include "config/ui.h"
#include "game/data/random.h"

namespace dv::config {

// Main-menu choice 1: edits `cfg` (just read from DV.CFG) and saves it.
void edit_config(Ui& ui, game::Random& random, Config& cfg);

}  // namespace dv::config
