// Text-file display and ANSI detection.
#pragma once

#include <string>

#include "door/door.h"

namespace dv::door {

void SEND(Door& d, std::string file, int pause, int mode);
// The prompt between two pages of a text file; returns the key pressed
// ("E" or "e" ends the file).
std::string MORE(Door& d);
void DETECT_ANSI(Door& d);
void SENDANSI(Door& d, std::string file, int pause);

}  // namespace dv::door
