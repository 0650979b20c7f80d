// What each of the sysop's keys does while the door waits for input.
#include "door/sysop_keys.h"

#include "door/exit.h"
#include "door/input.h"
#include "door/status_line.h"
#include "door/sysop_functions.h"

namespace dv::door {

namespace {

KeyOutcome answer(Door& d, const char* text) {
  d.st.RESPONSE = text;
  return KeyOutcome::kAnswer;
}

// The sysop's minutes: a debit of five minutes more (positive) or less.
KeyOutcome debit(Door& d, int minutes) {
  d.s.TIME_DEBIT = static_cast<int16_t>(d.s.TIME_DEBIT + minutes);
  STATUSLINE(d);
  return KeyOutcome::kNone;
}

KeyOutcome level(Door& d, int step) {
  d.s.LEVEL += step;
  STATUSLINE(d);
  return KeyOutcome::kNone;
}

// Flips a help-line toggle between -1 and 0 and shows the help line with it.
KeyOutcome toggle(Door& d, int16_t& flag) {
  flag = flag == -1 ? 0 : -1;
  d.st.HELP_SHOWN = 0;
  HOME(d);
  return KeyOutcome::kNone;
}

// Alt-X and Alt-N: the board's flag for the caller, on boards that read it.
KeyOutcome sysop_flag(Door& d, const char* letter) {
  if (dropfile::format_coded(d.s.SYSTEM_FILE).sysop_next_flag) {
    d.s.SYSOPFLAG = d.s.SYSOPFLAG == letter ? " " : letter;
  }
  if (d.s.DISPLAY == -1) STATUSLINE(d);
  return KeyOutcome::kNone;
}

// The arrows and the keys that take over their work when the program owns
// the arrows (SYSOPKEYS 1).
// clang-format off
KeyOutcome time_and_level_key(Door& d, int code) {
  const bool program_arrows = d.st.SYSOPKEYS == 1;
  switch (code) {
    case kKeyUp: return program_arrows ? answer(d, "UP") : debit(d, -5);
    case kKeyDown: return program_arrows ? answer(d, "DOWN") : debit(d, 5);
    case kKeyLeft: return program_arrows ? answer(d, "LEFT") : level(d, -1);
    case kKeyRight: return program_arrows ? answer(d, "RIGHT") : level(d, 1);
    case kKeyPageUp: return program_arrows ? debit(d, -5) : KeyOutcome::kNone;
    case kKeyPageDown: return program_arrows ? debit(d, 5) : KeyOutcome::kNone;
    case kKeyInsert: return program_arrows ? level(d, 1) : KeyOutcome::kNone;
    case kKeyDelete: return program_arrows ? level(d, -1) : KeyOutcome::kNone;
    default: return KeyOutcome::kNone;
  }
}
// clang-format on

}  // namespace

// clang-format off
KeyOutcome sysop_key(Door& d, int16_t code) {
  switch (code) {
    case kKeyEscape:
      if (d.st.CHAT_ACTIVE != 1) return KeyOutcome::kNone;
      d.st.RESPONSE = d.st.ESC;
      return KeyOutcome::kReturn;
    case kKeyHome: HOME(d); return KeyOutcome::kNone;
    case kKeyF3: return toggle(d, d.s.PRINTER);
    case kKeyF4: return toggle(d, d.s.PAGEBELL);
    case kKeyF5: sysop_shell(d); return KeyOutcome::kNone;
    case kKeyF7: return toggle(d, d.s.CALLALARM);
    case kKeyF8: EXIT_DOOR(d, "Y");
    case kKeyF9: toggle_display(d); return KeyOutcome::kNone;
    case kKeyF10:
      if (d.st.CHAT_ACTIVE != 1) sysop_chat(d);
      return KeyOutcome::kNone;
    case kKeyAltX: return sysop_flag(d, "X");
    case kKeyAltN: return sysop_flag(d, "N");
    default:
      return time_and_level_key(d, code);
  }
}
// clang-format on

}  // namespace dv::door
