// The real machine, assembled for a program's main(): the clock, the
// environment, the caller's line, the sysop's terminal (screen, keyboard,
// shell), the waiter and the sysop's diagnostic lines, bundled as a
// platform::Platform.
//
// The sysop's terminal is the controlling terminal on the terms of
// SysopTerminal (not the caller's line, in the foreground, one door at a
// time, not switched off); otherwise the session runs headless, with a
// virtual screen nobody sees and a keyboard that never has keys. The door is
// never stopped by job control. The door's line is the POSIX line seen
// through the telnet filter and the UTF-8 translation its options ask for.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/coded_line.h"
#include "platform/platform.h"
#include "platform/posix/poll_waiter.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_env.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/posix_shell.h"
#include "platform/posix/standard_error.h"
#include "platform/posix/sysop_terminal.h"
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
  bool has_terminal() const { return terminal_.shown(); }

  // The arguments after the program name joined by single blanks.
  static std::string command_tail(int argc, char** argv);

 private:
  // True when standard error, described by `st`, is the caller's line (or
  // may become it) or the sysop's screen, so no diagnostic may go there.
  bool standard_error_guarded(const struct stat& st) const;

  PosixClock clock_;
  PosixEnv env_;
  SysopTerminal terminal_;  // the screen's renderer and the keyboard
  Screen screen_;
  PosixLine line_;
  CodedLine coded_line_;  // the line as the door sees it (telnet, UTF-8)
  PosixShell shell_;
  PollWaiter waiter_;
  PosixFiles files_;  // in the current directory, the game's
  WaitHooks waits_;   // the sysop's screen drawn before each wait
  bool driver_owned_;  // "/FD": the standard input and output are the line
  int line_in_ = -1;   // the line's descriptors, once it has opened
  int line_out_ = -1;
  StandardError standard_error_;
  Platform platform_;
};

}  // namespace dv::platform::posix
