// Block letters and text attributes on the local screen.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace dv::door {

// Block letters on the local screen only.
void BIGPRINT(Door& d, const std::string& text, const std::string& fill, int row, int col,
              int attr);
// The text attribute of (fg, bg); foregrounds 16 to 31 blink.
int16_t CALCATTR(int fg, int bg);
// The colours of a text attribute, a blinking foreground as 16 to 31.
struct AttrColours {
  int16_t fg = 0;
  int16_t bg = 0;
};
AttrColours UNCALCATTR(int attr);

}  // namespace dv::door
