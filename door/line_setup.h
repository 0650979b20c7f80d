// What travels on the caller's line besides the port: the inherited socket
// or serial descriptor a board hands over, telnet on it, and a caller whose
// terminal is UTF-8.
//
// The line comes from DOOR32.SYS (comm type 1 or 2 with a descriptor; type 2
// with handle -1 is the standard input and output) or from "/H" and a
// descriptor number on the command line, which wins. A socket speaks telnet.
// DV.CFG line 7 holds the board's settings, words in any order and case:
//   UTF8 (or UTF-8)  the callers' terminals are UTF-8 ("/UTF8" on the command
//                    line says so for one call)
//   RAW              a socket carries plain bytes, not telnet (a board that
//                    relays SSH, say)
//   TELNET           telnet also on a line that is not a socket
//   NEGOTIATE        with telnet, the door offers its own options (echo,
//                    suppress go-ahead, 8-bit) instead of leaving them to the
//                    board
//   HEADLESS         no sysop's screen: the door neither draws on nor reads
//                    the terminal it was started on
// Unknown words are ignored; an empty or missing line 7 means none.
#pragma once

#include <string>

#include "door/door.h"
#include "platform/line.h"

namespace dv::door {

struct LineSettings {
  bool utf8 = false;
  bool raw = false;
  bool telnet = false;
  bool negotiate = false;
  bool headless = false;
};

// The words of a DV.CFG line 7.
LineSettings parse_line_settings(const std::string& text);

// The options for the caller's line from the drop file, the command line and
// the board's settings.
platform::LineOptions line_options(const Door& d);

}  // namespace dv::door
