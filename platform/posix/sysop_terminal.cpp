#include "platform/posix/sysop_terminal.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/basic.h"
#include "platform/posix/fd_io.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_line.h"

namespace dv::platform::posix {

namespace {

constexpr int kMaxPort = 15;
constexpr const char* kCallersLine = "the terminal is the caller's line";

bool same_device(dev_t tty, const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
         st.st_rdev == tty;
}

bool same_device(dev_t tty, int fd) {
  struct stat st;
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == tty;
}

// Claims terminal `tty` for this door without waiting: a socket bound to a
// name of the terminal's own, in the kernel's abstract name space, which only
// one process can hold and which goes when the process ends, however it ends.
// Unlike a lock on the device file, it needs no access to the device, so doors
// run as different users on one terminal still see each other. The socket;
// -1 when another door holds the terminal.
int claim(dev_t tty) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  char name[64];
  const int n = std::snprintf(name, sizeof name, "deivarra-terminal-%u-%u",
                              static_cast<unsigned>(major(tty)), static_cast<unsigned>(minor(tty)));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n));  // sun_path[0] stays 0
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool is_callers_line(dev_t tty, bool driver_owned, const Env& env) {
  if (driver_owned) return same_device(tty, 0) || same_device(tty, 1);
  for (int port = 1; port <= kMaxPort; ++port)
    if (same_device(tty, PosixLine::device_path(env, port))) return true;
  return false;
}

dev_t controlling_terminal() {
  std::string stat;
  if (!PosixFiles().read("/proc/self/stat", stat)) return 0;
  size_t end = stat.rfind(')');  // the program name may hold blanks and parentheses
  if (end == std::string::npos) return 0;
  // After the name: state, parent, process group, session, terminal.
  char state = 0;
  long long parent = 0, group = 0, session = 0;
  unsigned long long nr = 0;
  if (std::sscanf(stat.c_str() + end + 1, " %c %lld %lld %lld %llu", &state, &parent, &group,
                  &session, &nr) != 5)
    return 0;
  return makedev((nr >> 8) & 0xfff, (nr & 0xff) | ((nr >> 12) & 0xfff00));
}

SysopTerminal::SysopTerminal(const Env& env, bool driver_owned, const Clock& clock) {
  if (trim(env.get("DV_LOCAL")) == "0") return;
  // /dev/tty stands for the controlling terminal, whoever owns the device.
  term_fd_ = open_retry("/dev/tty", O_RDWR | O_NOCTTY);
  missing_ = "the door has no terminal";
  if (term_fd_ < 0) return;
  tty_ = controlling_terminal();
  if (tty_ != 0 && is_callers_line(tty_, driver_owned, env)) {
    missing_ = kCallersLine;
  } else if (tty_ != 0 && !may_change_modes(term_fd_)) {
    missing_ = "the door is not in its terminal's foreground";
  } else if (tty_ != 0) {
    claim_fd_ = claim(tty_);
    claimed_elsewhere_ = claim_fd_ < 0;
    if (claimed_elsewhere_) missing_ = "another door shows its screen on the terminal";
  }
  if (claim_fd_ >= 0) draw_fd_ = open_retry("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (draw_fd_ < 0) {
    close_all();
    return;
  }
  missing_.clear();
  renderer_ = std::make_unique<TerminalRenderer>(draw_fd_);
  keyboard_ = std::make_unique<TerminalKeyboard>(draw_fd_, clock);
  state_ = State::kClaimed;
}

SysopTerminal::~SysopTerminal() {
  pending_ = nullptr;  // the screen may be gone already: its owner drew it
  if ((state_ == State::kRaw || state_ == State::kAway) && may_change_modes(term_fd_))
    renderer_->release();
  mode_.reset();  // the terminal's own mode, when it is ours to change
  close_all();
}

void SysopTerminal::close_all() {
  for (int* fd : {&claim_fd_, &draw_fd_, &term_fd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

bool SysopTerminal::shown() const {
  return state_ != State::kHeadless && state_ != State::kWithdrawn;
}

void SysopTerminal::switch_off() {
  missing_.clear();  // the sysop's own choice
  if (state_ == State::kHeadless) return;
  draw_pending();  // what was shown before it was switched off
  pending_ = nullptr;
  if (state_ == State::kRaw && may_change_modes(term_fd_)) renderer_->release();
  mode_.reset();
  // The descriptors stay open to the end: the shell was given one of them.
  if (claim_fd_ >= 0) ::close(claim_fd_);
  claim_fd_ = -1;
  state_ = State::kHeadless;
}

void SysopTerminal::line_opened(int fd_in, int fd_out) {
  if (!shown()) return;
  if (!same_device(tty_, fd_in) && !same_device(tty_, fd_out)) return;
  // Told before the first draw, the door leaves the terminal as the board set
  // it up; a mode taken earlier comes back at the end, after the line's.
  state_ = State::kWithdrawn;
  missing_ = kCallersLine;
  pending_ = nullptr;  // never drawn on the caller's line
}

bool SysopTerminal::in_foreground() const {
  if (!foreground_known_) {
    // As may_change_modes, with the door's own group looked up once: it
    // never changes while the door runs.
    const int saved_errno = errno;
    const pid_t foreground = ::tcgetpgrp(term_fd_);
    foreground_ = foreground < 0 ? errno == ENOTTY : foreground == group_;
    errno = saved_errno;
    foreground_known_ = true;
  }
  return foreground_;
}

bool SysopTerminal::engage() {
  switch (state_) {
    case State::kRaw:
      if (in_foreground()) return true;
      state_ = State::kAway;  // someone else has the terminal now
      return false;
    case State::kClaimed:
      if (!may_change_modes(term_fd_)) return false;
      mode_ = std::make_unique<TerminalMode>(term_fd_);
      if (!mode_->usable()) {
        mode_.reset();
        switch_off();
        return false;
      }
      state_ = State::kRaw;
      return true;
    case State::kAway:
      if (!mode_->raw()) return false;
      renderer_->invalidate();
      state_ = State::kRaw;
      return true;
    case State::kHeadless:
    case State::kWithdrawn:
      return false;
  }
  return false;
}

bool SysopTerminal::hand_over() {
  draw_pending();
  forget_foreground();  // the shell's own look, whatever the door knew
  if (!engage()) return false;
  renderer_->release();
  mode_->normal();
  state_ = State::kAway;
  return true;
}

void SysopTerminal::render(const Screen& screen) {
  if (shown()) pending_ = &screen;
}

void SysopTerminal::draw_pending() {
  if (pending_ == nullptr) return;
  if (!shown()) {
    pending_ = nullptr;
    return;
  }
  if (!engage()) return;  // out of the foreground: drawn once back in it
  renderer_->render(*pending_);
  pending_ = nullptr;
}

void SysopTerminal::bell() {
  draw_pending();  // the bell sounds after what came before it
  if (engage()) renderer_->bell();
}

std::string SysopTerminal::read_key() { return engage() ? keyboard_->read_key() : std::string(); }

int SysopTerminal::wait_fd() const {
  // A terminal read from the background fails (or stops the reader), and
  // waiting on it there would wake at once.
  return state_ == State::kRaw && in_foreground() ? keyboard_->wait_fd() : -1;
}

std::optional<std::chrono::milliseconds> SysopTerminal::pending_deadline() const {
  return state_ == State::kRaw ? keyboard_->pending_deadline() : std::nullopt;
}

}  // namespace dv::platform::posix
