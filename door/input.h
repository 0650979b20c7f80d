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
