/*
 * Draws text as 8 by 8 blocks of screen cells and packs or unpacks text attributes.
 */
#include "door/blocks.h"

#include "door/pc_font8x8.h"

namespace dv::door {

void BIGPRINT(Door& d, const std::string& text, const std::string& fill, int row, int col,
              int attr) {
  const uint8_t ch = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  for (size_t k = 0; k < text.size(); ++k) {
    const uint8_t code = static_cast<uint8_t>(text[k]);
    // Only codes 0 to 127 have patterns; others are left blank.
    if (code > 127) continue;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The leftmost pixel is the top bit; an unlit pixel leaves its cell untouched.
        if (kPcFont8x8[code][y] & (0x80 >> x)) {
          d.p.screen.put_cell(row + y, col + 8 * static_cast<int>(k) + x, ch,
                              static_cast<uint8_t>(attr));
        }
      }
    }
  }
  d.p.screen.flush();
}

int16_t CALCATTR(int fg, int bg) {
  return static_cast<int16_t>((fg & 15) | ((bg & 15) * 16) | ((fg & 16) ? 128 : 0));
}

// CALCATTR(28, 0) gives 140, which unpacks to 28 and 0. Backgrounds 8 to 15 come back as 0 to 7
// with blink.
AttrColours UNCALCATTR(int attr) {
  return {static_cast<int16_t>((attr & 15) + ((attr & 128) ? 16 : 0)),
          static_cast<int16_t>((attr / 16) & 7)};
}

}  // namespace dv::door
