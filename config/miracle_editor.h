// The miracle editor: the name, power, defense and efficiency of the 25
// miracles of MIRACLE.DAT, rewritten when the sysop confirms.
#pragma once

#include "config/ui.h"

namespace dv::config {

// Main-menu choice 3: edits the 25 miracles of MIRACLE.DAT and rewrites it.
void edit_miracles(Ui& ui);

}  // namespace dv::config
