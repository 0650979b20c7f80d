// Line input from the caller and the sysop's keyboard.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"
#include "platform/pc_keys.h"

namespace dv::door {

// Key codes as DFINKEY makes them: a character's code, or an extended PC
// key's scan code times 256.
enum KeyCode : int16_t {
  kKeyEnter = 13,
  kKeyBackspace = 8,
  kKeyEscape = 27,
  kKeyUp = platform::pc_key::kUp << 8,
  kKeyDown = platform::pc_key::kDown << 8,
  kKeyLeft = platform::pc_key::kLeft << 8,
  kKeyRight = platform::pc_key::kRight << 8,
  kKeyPageUp = platform::pc_key::kPgUp << 8,
  kKeyPageDown = platform::pc_key::kPgDn << 8,
  kKeyInsert = platform::pc_key::kIns << 8,
  kKeyDelete = platform::pc_key::kDel << 8,
  kKeyHome = platform::pc_key::kHome << 8,
  kKeyF3 = platform::pc_key::kF3 << 8,
  kKeyF4 = platform::pc_key::kF4 << 8,
  kKeyF5 = platform::pc_key::kF5 << 8,
  kKeyF7 = platform::pc_key::kF7 << 8,
  kKeyF8 = platform::pc_key::kF8 << 8,
  kKeyF9 = platform::pc_key::kF9 << 8,
  kKeyF10 = platform::pc_key::kF10 << 8,
  kKeyAltX = platform::pc_key::alt('x') << 8,
  kKeyAltN = platform::pc_key::alt('n') << 8,
};

// What IN_PUT asks and how it takes the answer; a call names only what it
// needs: {.maxlen = 1, .timeout = 240, .echofg = 15, .autoenter = 1,
// .prompt = "What do you wish to do? ", .promptfg = 14}.
struct Question {
  int maxlen = 0;       // the longest line, wrapped parts included; 0: no limit
  int32_t timeout = 0;  // nonzero: after more seconds than this the answer is "-1"
  int echofg = 0;       // the colours of the echoed characters
  int echobg = 0;
  // 1: the line ends by itself when it reaches `maxlen`; 0: a character past
  // `maxlen` is refused with a bell.
  int autoenter = 0;
  std::string prompt = {};  // shown with the colour markup; may be empty
  int promptfg = 0;
  int promptbg = 0;
  int row = 0;   // nonzero: the prompt's row, as DIS_PLAY
  int col = 0;   // nonzero: the prompt's column
  int echo = 1;  // 1: typed characters are echoed; else nothing is (a key prompt)
};

// Shows the question's prompt and reads one line from the caller or the
// sysop's keyboard; returns it, "-1" when the timeout ran out. The answer is
// left in d.st.RESPONSE as well, where the library's line ends look at it.
std::string IN_PUT(Door& d, const Question& question);
// The continue prompt at row 23.
void ENTER(Door& d);
// The key code of a key string: its first two bytes read as a little-endian
// number, missing bytes counting as zero.
int16_t DFINKEY(const std::string& key);

// The continue prompt of ENTER with other texts (MORE uses it): shows
// `ansi_prompt` (markup) centred on row 23 for ANSI callers, else
// `plain_prompt` on a line of its own, and reads one key, which it returns.
// For ANSI callers the prompt is erased and the cursor bookkeeping restored.
std::string continue_prompt(Door& d, const std::string& ansi_prompt,
                            const std::string& plain_prompt);

}  // namespace dv::door
