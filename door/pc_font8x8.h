// The PC's 8x8 character patterns, the block letters' source.
#pragma once

#include <cstdint>

namespace dv::door {

// Eight rows per character code 0 to 127, top row first, most significant bit
// leftmost.
extern const uint8_t kPcFont8x8[128][8];

}  // namespace dv::door
