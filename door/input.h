// Line input from the caller and the sysop's keyboard.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace dv::door {

// Key codes as DFINKEY makes them: a character's code, or an extended PC
// key's scan code times 256.
enum KeyCode : int16_t {
  kKeyEnter = 13,
  kKeyBackspace = 8,
  kKeyEscape = 27,
  kKeyUp = 0x4800,
  kKeyDown = 0x5000,
  kKeyLeft = 0x4B00,
  kKeyRight = 0x4D00,
  kKeyPageUp = 0x4900,
  kKeyPageDown = 0x5100,
  kKeyInsert = 0x5200,
  kKeyDelete = 0x5300,
  kKeyHome = 0x4700,
  kKeyF3 = 0x3D00,
  kKeyF4 = 0x3E00,
  kKeyF5 = 0x3F00,
  kKeyF7 = 0x4100,
  kKeyF8 = 0x4200,
  kKeyF9 = 0x4300,
  kKeyF10 = 0x4400,
  kKeyAltX = 0x2D00,
  kKeyAltN = 0x3100,
};

// Shows `prompt` and reads one line into d.s.RESPONSE ("-1" on timeout).
void IN_PUT(Door& d, int maxlen, int32_t timeout, int echofg, int echobg, int autoenter,
            const std::string& prompt, int promptfg, int promptbg, int row, int col,
            int echo);
// The continue prompt at row 23.
void ENTER(Door& d);
// Sets d.st.KEYCODE from a key string.
void DFINKEY(Door& d, const std::string& key);

// The continue prompt of ENTER with other texts (MORE uses it): shows
// `ansi_prompt` (markup) centred on row 23 for ANSI callers, else
// `plain_prompt` on a line of its own, and reads one key into d.s.RESPONSE.
// For ANSI callers the prompt is erased and the cursor bookkeeping restored.
void continue_prompt(Door& d, const std::string& ansi_prompt, const std::string& plain_prompt);

}  // namespace dv::door
