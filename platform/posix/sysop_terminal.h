// The sysop's terminal: the door's controlling terminal as its screen and
// keyboard, on the terms the board's set-up allows.
//
// The terminal is the sysop's screen only when all of these hold; otherwise
// the session runs headless (a virtual screen nobody sees, no local key):
// - the sysop has not switched it off (DV_LOCAL=0 in the environment, or
//   switch_off() later, for DV.CFG's HEADLESS);
// - it is not the caller's line (the standard input or output with "/FD", a
//   COM device, or found to be the line when the line opens);
// - the door's process group is in the terminal's foreground when the door
//   starts: a board started as a background job keeps its terminal, and a
//   door that changed the modes from the background would be stopped;
// - no other door draws on it: the first door on a terminal claims it,
//   without waiting, and the others that start meanwhile run headless.
//
// Nothing is done to the terminal until the door first draws or reads a key;
// from then on it is in raw mode, and its own mode comes back however the
// program ends. The foreground is looked at again after every wait of the
// door, at the first use (drawing, keys, the shell, the end): out of it the
// door neither draws, nor reads keys, nor changes a mode, and leaves the
// terminal to whoever holds it; back in it, the door takes raw mode again and
// draws the whole screen.
//
// The screen is drawn when the door is about to wait (draw_pending(), from
// the platform's wait hooks), not at every change: a burst of output between
// two waits is drawn once, the cells that changed over the whole burst.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/keyboard.h"
#include "platform/posix/terminal_keyboard.h"
#include "platform/posix/terminal_mode.h"
#include "platform/posix/terminal_renderer.h"
#include "platform/screen.h"

namespace dv::platform::posix {

class SysopTerminal : public Renderer, public Keyboard {
 public:
  // `env` names the COM devices (and DV_LOCAL); `driver_owned` says that the
  // standard input and output are the caller's line. `clock` times the lone
  // Escape key; both must outlive the terminal.
  SysopTerminal(const Env& env, bool driver_owned, const Clock& clock);
  // The terminal's own mode back, when it is ours to change.
  ~SysopTerminal() override;
  SysopTerminal(const SysopTerminal&) = delete;
  SysopTerminal& operator=(const SysopTerminal&) = delete;

  // True while the terminal is (or may still become) the sysop's screen.
  bool shown() const;
  // True when device `rdev` is this terminal and a door's screen is on it:
  // this door's, or another's that claimed it first.
  bool is_screen(dev_t rdev) const {
    return tty_ != 0 && rdev == tty_ && (shown() || claimed_elsewhere_);
  }

  // Why the terminal is not the sysop's screen: "" while it is (or may
  // become) his, and when the sysop switched it off himself.
  const std::string& missing_reason() const { return missing_; }

  // Headless for the rest of the run; the terminal as the door found it.
  void switch_off();
  // The line is (or will be) `fd_in` and `fd_out`: when either is this
  // terminal, nothing more is drawn or read on it (a mode it was put in
  // still comes back at the end).
  void line_opened(int fd_in, int fd_out);

  // For the sysop's shell: the terminal (blocking), or -1 when headless.
  int shell_fd() const { return state_ == State::kHeadless ? -1 : term_fd_; }
  // Hands the terminal over to the shell (normal mode, the screen released);
  // false when it is not the sysop's screen now.
  bool hand_over();
  // Takes it back after the shell: raw mode and the whole screen again.
  void take_back() { engage(); }

  // Notes that `screen` changed; it is drawn by the next draw_pending().
  void render(const Screen& screen) override;
  // Draws what changed since the last drawing, when the terminal is the
  // sysop's screen now (else it stays to be drawn). The screen last rendered
  // must still be alive.
  void draw_pending();
  // After a wait: the foreground is looked at afresh at its next use.
  void forget_foreground() { foreground_known_ = false; }
  void bell() override;
  std::string read_key() override;
  int wait_fd() const override;
  std::optional<std::chrono::milliseconds> pending_deadline() const override;

 private:
  enum class State {
    kHeadless,   // never the sysop's screen (again)
    kClaimed,    // the sysop's, not yet used: the terminal as found
    kRaw,        // in raw mode, drawn on, keys read
    kAway,       // out of the foreground (or in the shell's hands)
    kWithdrawn,  // the caller's line: nothing drawn or read
  };
  // Makes the terminal ready for drawing and keys when it may be: true when
  // it is the sysop's screen in raw mode now.
  bool engage();
  void close_all();
  // Whether the door's process group holds the terminal's foreground, looked
  // at once between two waits.
  bool in_foreground() const;

  State state_ = State::kHeadless;
  dev_t tty_ = 0;      // the controlling terminal's device
  int term_fd_ = -1;   // blocking: the modes, the shell
  int draw_fd_ = -1;   // non-blocking: drawing, keys
  int claim_fd_ = -1;  // held while this door draws on the terminal
  bool claimed_elsewhere_ = false;  // another door draws on it
  std::string missing_;             // why it is no sysop's screen, or ""
  std::unique_ptr<TerminalMode> mode_;
  std::unique_ptr<TerminalRenderer> renderer_;
  std::unique_ptr<TerminalKeyboard> keyboard_;
  const Screen* pending_ = nullptr;  // changed since it was last drawn
  pid_t group_ = ::getpgrp();        // the door's process group
  mutable bool foreground_known_ = false;
  mutable bool foreground_ = false;
};

// The device number of the controlling terminal, or 0 when there is none.
dev_t controlling_terminal();

// True when the terminal `tty` may be the caller's line: the standard input
// or output of a driver-owned line, or any device a COM port names.
bool is_callers_line(dev_t tty, bool driver_owned, const Env& env);

}  // namespace dv::platform::posix
