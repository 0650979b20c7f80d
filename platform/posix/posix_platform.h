// The real machine, assembled for a program's main(): the clock, the
// environment, the caller's line, the sysop's terminal (screen, keyboard,
// shell) and the waiter, bundled as a platform::Platform.
//
// The sysop's terminal is the controlling terminal, unless that terminal is
// the caller's line itself (the standard input or output with "/FD", or a COM
// device): then, as without a controlling terminal, the session runs headless,
// with a virtual screen nobody sees and a keyboard that never has keys. The
// terminal is in raw mode while the object lives and comes back to its own
// mode however the program ends. The door's line is the POSIX line seen
// through the telnet filter and the UTF-8 translation its options ask for.
#pragma once

#include <memory>
#include <string>

#include "platform/coded_line.h"
#include "platform/platform.h"
#include "platform/posix/poll_waiter.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_env.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/posix_shell.h"
#include "platform/posix/standard_error.h"
#include "platform/posix/sysop_gate.h"
#include "platform/posix/terminal_mode.h"
#include "platform/posix/terminal_renderer.h"
#include "platform/screen.h"

namespace dv::platform::posix {

class PosixPlatform {
 public:
  // `argc` and `argv` as main() received them; the command tail is the
  // arguments after the program name joined by single blanks.
  PosixPlatform(int argc, char** argv);
  ~PosixPlatform();
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  Platform& platform() { return platform_; }
  // True when the sysop's terminal is there (not headless, and not found
  // to be the caller's line when the line opened).
  bool has_terminal() const { return term_fd_ >= 0 && gate_.open(); }

  // The arguments after the program name joined by single blanks.
  static std::string command_tail(int argc, char** argv);

 private:
  void hand_terminal_over();
  void take_terminal_back();
  // Withdraws the sysop's terminal when the line just opened on it.
  void line_opened(int fd_in, int fd_out);
  // True when standard error, described by `st`, is the caller's line (or
  // may become it) or the sysop's screen, so no diagnostic may go there.
  bool standard_error_guarded(const struct stat& st) const;

  PosixClock clock_;
  PosixEnv env_;
  int term_fd_;  // the sysop's terminal, blocking (the mode, the shell)
  int draw_fd_;  // the same terminal, non-blocking (drawing, keys)
  std::unique_ptr<TerminalMode> mode_;
  std::unique_ptr<TerminalRenderer> renderer_;
  std::unique_ptr<Keyboard> keyboard_;
  SysopGate gate_;  // the renderer and the keyboard as the door reaches them
  Screen screen_;
  PosixLine line_;
  CodedLine coded_line_;  // the line as the door sees it (telnet, UTF-8)
  PosixShell shell_;
  PollWaiter waiter_;
  bool driver_owned_;  // "/FD": the standard input and output are the line
  int line_in_ = -1;   // the line's descriptors, once it has opened
  int line_out_ = -1;
  StandardError standard_error_;
  Platform platform_;
};

}  // namespace dv::platform::posix
