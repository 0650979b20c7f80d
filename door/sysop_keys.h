// The sysop's keys noticed by the input loop (local keyboard only).
#pragma once

#include <cstdint>

#include "door/door.h"

namespace dv::door {

enum class KeyOutcome {
  kNone,    // the input goes on
  kAnswer,  // the key is the answer (d.st.RESPONSE set); the input ends
  kReturn,  // the input returns at once (the sysop's Escape ends a chat)
};

// Carries out the sysop's key whose code (as DFINKEY makes it) is `code`.
KeyOutcome sysop_key(Door& d, int16_t code);

}  // namespace dv::door
