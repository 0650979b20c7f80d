// The door's own writes to the local screen that the caller never sees: the
// error screens of start-up, exit and the error report.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace dv::door {

// Clears the whole local screen and puts the cursor home.
void clear_local(Door& d);
// Writes `text` on the local screen from (row, col) in attribute `attr` and
// leaves the cursor after it.
void local_text(Door& d, int row, int col, const std::string& text, uint8_t attr);
// Writes `lines` on the local console at its cursor, each with a line end.
void local_lines(Door& d, const std::string& lines);
// Clears the local screen, sounds the bell and draws the block letters
// "ERROR!" of "#" at row 8, column 20 in blinking bright white on red.
void error_banner(Door& d);
// Waits `seconds` whole seconds (DE_LAY); a local key press ends the wait
// early when `key_ends` is set.
void local_wait(Door& d, int seconds, bool key_ends);

}  // namespace dv::door
