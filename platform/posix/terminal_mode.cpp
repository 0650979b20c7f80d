#include "platform/posix/terminal_mode.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/signals.h"

namespace dv::platform::posix {

namespace {

// What a signal handler or exit() needs to put the terminal back. Signal
// handlers reach only static state, so the one living TerminalMode copies its
// saved mode here.
int g_fd = -1;
termios g_saved{};
volatile sig_atomic_t g_raw = 0;

// Default colours and a visible cursor, in case the program ends mid-drawing.
constexpr char kLeave[] = "\x1b[0m\x1b[?25h\r\n";

void set_mode(int fd, const termios& t) {
  while (::tcsetattr(fd, TCSANOW, &t) != 0 && errno == EINTR) {
  }
}

// Async-signal-safe: tcgetpgrp, getpgrp, tcsetattr and write only.
void emergency_restore() {
  if (!g_raw) return;
  g_raw = 0;
  if (!may_change_modes(g_fd)) return;
  ::tcsetattr(g_fd, TCSANOW, &g_saved);
  ssize_t ignored = ::write(g_fd, kLeave, sizeof kLeave - 1);
  (void)ignored;
}

}  // namespace

bool may_change_modes(int fd) {
  const int saved_errno = errno;
  const pid_t foreground = ::tcgetpgrp(fd);
  const bool ours = foreground < 0 ? errno == ENOTTY : foreground == ::getpgrp();
  errno = saved_errno;
  return ours;
}

TerminalMode::TerminalMode(int fd) : fd_(fd) {
  if (fd < 0 || !::isatty(fd) || ::tcgetattr(fd, &saved_) != 0) return;
  usable_ = true;
  g_fd = fd;
  g_saved = saved_;
  set_emergency_restore(emergency_restore);
  install_fatal_handlers();
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(emergency_restore) == 0;
  raw();
}

TerminalMode::~TerminalMode() {
  if (!usable_) return;
  normal();
  set_emergency_restore(nullptr);
  g_raw = 0;
  g_fd = -1;
}

bool TerminalMode::raw() {
  if (!usable_ || !may_change_modes(fd_)) return false;
  termios t = saved_;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  set_mode(fd_, t);
  g_raw = 1;
  return true;
}

bool TerminalMode::normal() {
  if (!usable_ || !may_change_modes(fd_)) return false;
  g_raw = 0;
  set_mode(fd_, saved_);
  return true;
}

}  // namespace dv::platform::posix
