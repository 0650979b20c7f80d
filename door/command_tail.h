// The door's command tail: the configuration file name and the switches.
#pragma once

#include <cstdint>
#include <string>

namespace dv::door {

struct CommandTail {
  std::string param;  // the configuration file name (upper case), or ""
  int16_t irq = 0;    // the "/nn" or "%IRQ%" interrupt line
  bool fossil = false;
  bool local = false;
  int handle = -1;    // "/H" and a descriptor number: the line is that socket
  bool utf8 = false;  // "/UTF8": the caller's terminal is UTF-8
  int node = -1;      // "/N" and a number: the board's node, for DV.CFG's %NODE%
};

// Reads the switches of `tail` ("/FD", "/" with up to two digits, "%IRQ%"
// with a "/" or "*", "LOCAL", "/H" with a number, "/N" with a number,
// "/UTF8"). `irq_env` is the value of the environment variable IRQ. The
// first word is the configuration file name and may be a path with "/" in
// it, so the switches are looked for after it; "LOCAL" counts as a word of
// its own.
CommandTail parse_command_tail(const std::string& tail, const std::string& irq_env);

// True when the command tail asks for a local test session.
bool is_local_tail(const std::string& tail);

}  // namespace dv::door
