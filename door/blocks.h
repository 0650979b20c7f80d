// Block letters and text attributes on the local screen.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace dv::door {

// Block letters on the local screen only.
void BIGPRINT(Door& d, const std::string& text, const std::string& fill, int row, int col,
              int attr);
void CALCATTR(int fg, int bg, int16_t& attr);
void UNCALCATTR(int16_t& fg, int16_t& bg, int attr);

}  // namespace dv::door
