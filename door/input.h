// Line input from the caller and the sysop's keyboard.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace dv::door {

// Shows `prompt` and reads one line into d.s.RESPONSE ("-1" on timeout).
void IN_PUT(Door& d, int maxlen, int32_t timeout, int echofg, int echobg, int autoenter,
            const std::string& prompt, int promptfg, int promptbg, int row, int col,
            int echo);
// The continue prompt at row 23.
void ENTER(Door& d);
// Sets d.st.KEYCODE from a key string.
void DFINKEY(Door& d, const std::string& key);

}  // namespace dv::door
