// Raw mode on the sysop's terminal for as long as the object lives. The
// terminal's own mode comes back however the program ends: destruction, exit(),
// or a signal that ends the program (an uncaught exception aborts, which is
// one of them).
#pragma once

#include <termios.h>

namespace dv::platform::posix {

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

  // Puts the saved mode back (for the sysop's shell, and at the end).
  void normal();
  // Enters raw mode again.
  void raw();
  // True when `fd` was a terminal whose mode could be read.
  bool usable() const { return usable_; }

 private:
  int fd_;
  bool usable_ = false;
  termios saved_{};
};

}  // namespace dv::platform::posix
