// Raw mode on the sysop's terminal for as long as the object lives. The
// terminal's own mode comes back however the program ends: destruction, exit(),
// or a signal that ends the program (an uncaught exception aborts, which is
// one of them).
//
// A mode is changed only while the terminal is ours to change: when it is the
// controlling terminal, only while this process's group is its foreground
// group. A board run as a background job keeps its terminal, and the kernel
// would stop a background door that changed its modes; a door that lost the
// foreground meanwhile leaves the terminal to whoever holds it now.
#pragma once

#include <termios.h>

namespace dv::platform::posix {

// True when the modes of terminal `fd` may be changed now: it is not this
// process's controlling terminal, or this process's group is in its
// foreground. Async-signal-safe.
bool may_change_modes(int fd);

class TerminalMode {
 public:
  // Saves the mode of terminal `fd` (not owned) and enters raw mode: keys
  // arrive one by one, unechoed, with no signal or flow-control characters;
  // output processing is left as it was. REQUIRES: no other TerminalMode
  // lives at the same time.
  explicit TerminalMode(int fd);
  ~TerminalMode();
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  // Puts the saved mode back (for the sysop's shell, and at the end); false
  // when the terminal is not ours to change now.
  bool normal();
  // Enters raw mode again; false when the terminal is not ours to change now.
  bool raw();
  // True when `fd` was a terminal whose mode could be read.
  bool usable() const { return usable_; }

 private:
  int fd_;
  bool usable_ = false;
  termios saved_{};
};

}  // namespace dv::platform::posix
