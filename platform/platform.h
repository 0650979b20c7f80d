// Everything the door asks of the machine, in one bundle.
#pragma once

#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/waiter.h"

namespace dv::platform {

struct Platform {
  Clock& clock;
  Screen& screen;
  Keyboard& keyboard;
  Line& line;
  Shell& shell;
  Env& env;
  Waiter& waiter;
  // The game directory's files and every other file the door names.
  Files& files;
  // The program's command tail: its arguments joined by single blanks.
  std::string command_tail;
  // The operating system version the door reports (it takes 3.0 and later).
  int dos_major = 6;
  int dos_minor = 22;
  // Where the sysop's diagnostic lines go; none when null.
  Diagnostics* diagnostics = nullptr;
  // Switches the sysop's screen off for the rest of the run, when the board
  // asks for none: nothing more is drawn or read on his terminal, which is
  // left as the door found it. Empty where there is no screen to switch off.
  std::function<void()> sysop_screen_off = nullptr;
  // Says where the caller's line will be before anything is drawn: the
  // descriptors `fd_in` and `fd_out` (the standard input and output, or a
  // descriptor the board handed over). A terminal that is that line is never
  // the sysop's screen, not even for the status rows drawn before the line
  // opens. Empty where the platform has no terminal of its own.
  std::function<void(int fd_in, int fd_out)> caller_line = nullptr;
  // Why the session has no sysop's screen ("" when it has one, or when the
  // sysop switched it off). Empty where the platform cannot tell.
  std::function<std::string()> no_sysop_screen = nullptr;
};

}  // namespace dv::platform
