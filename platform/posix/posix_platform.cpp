#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>

#include "platform/basic.h"
#include "platform/files.h"
#include "platform/posix/fd_io.h"
#include "platform/posix/terminal_keyboard.h"

namespace dv::platform::posix {

namespace {

constexpr int kMaxPort = 15;

// The device number of the controlling terminal, or 0 when there is none.
// (/dev/tty itself is a device of its own, whatever terminal it stands for.)
dev_t controlling_terminal() {
  std::string stat;
  if (!read_file("/proc/self/stat", stat)) return 0;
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

bool same_device(dev_t tty, const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
         st.st_rdev == tty;
}

bool same_device(dev_t tty, int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == tty;
}

// True when the terminal `tty` may be the caller's line: the standard input
// or output of a driver-owned line, or any device a COM port names.
bool is_callers_line(dev_t tty, bool driver_owned, const Env& env) {
  if (driver_owned) return same_device(tty, 0) || same_device(tty, 1);
  for (int port = 1; port <= kMaxPort; ++port)
    if (same_device(tty, PosixLine::device_path(env, port))) return true;
  return false;
}

// The controlling terminal opened afresh, when it is the sysop's; else -1.
int open_sysop_terminal(const Env& env, bool driver_owned, int extra_flags) {
  int fd = open_retry("/dev/tty", O_RDWR | O_NOCTTY | extra_flags);
  if (fd < 0) return -1;
  dev_t tty = controlling_terminal();
  if (tty == 0 || is_callers_line(tty, driver_owned, env)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool driver_owned(const std::string& command_tail) {
  return upper(command_tail).find("/FD") != std::string::npos;
}

// The name the program was started by, without its directory.
std::string program_name(int argc, char** argv) {
  std::string name = argc > 0 && argv[0] ? argv[0] : "dvgame";
  size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string PosixPlatform::command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

PosixPlatform::PosixPlatform(int argc, char** argv)
    : term_fd_(open_sysop_terminal(env_, driver_owned(command_tail(argc, argv)), 0)),
      draw_fd_(term_fd_ < 0 ? -1 : open_sysop_terminal(env_, false, O_NONBLOCK)),
      mode_(term_fd_ < 0 ? nullptr : std::make_unique<TerminalMode>(term_fd_)),
      renderer_(draw_fd_ < 0 ? nullptr : std::make_unique<TerminalRenderer>(draw_fd_)),
      keyboard_(draw_fd_ < 0 ? std::unique_ptr<Keyboard>(std::make_unique<NoKeyboard>())
                             : std::make_unique<TerminalKeyboard>(draw_fd_, clock_)),
      gate_(renderer_.get(), *keyboard_),
      screen_(renderer_ ? &gate_ : nullptr),
      line_(env_),
      coded_line_(line_),
      shell_(
          env_, term_fd_, [this] { hand_terminal_over(); }, [this] { take_terminal_back(); }),
      waiter_(coded_line_, gate_, clock_),
      driver_owned_(driver_owned(command_tail(argc, argv))),
      standard_error_(program_name(argc, argv),
                      [this](const struct stat& st) { return standard_error_guarded(st); }),
      platform_{clock_, screen_, gate_, coded_line_,
                shell_, env_,    waiter_,    command_tail(argc, argv)} {
  platform_.diagnostics = &standard_error_;
  ::signal(SIGPIPE, SIG_IGN);
  line_.on_open([this](int fd_in, int fd_out) { line_opened(fd_in, fd_out); });
}

void PosixPlatform::line_opened(int fd_in, int fd_out) {
  line_in_ = fd_in;
  line_out_ = fd_out;
  if (term_fd_ < 0 || !gate_.open()) return;
  const dev_t tty = controlling_terminal();
  if (tty != 0 && (same_device(tty, fd_in) || same_device(tty, fd_out))) gate_.withdraw();
}

bool PosixPlatform::standard_error_guarded(const struct stat& st) const {
  const bool terminal = S_ISCHR(st.st_mode);
  if (terminal && has_terminal()) {
    const dev_t tty = controlling_terminal();
    if (tty != 0 && st.st_rdev == tty) return true;
  }
  if (line_.is_open() && (same_file(st, line_in_) || same_file(st, line_out_))) return true;
  if (driver_owned_ && (same_file(st, 0) || same_file(st, 1))) return true;
  // A socket or pipe that is the standard input as well is a connection the
  // board handed over (a DOOR32.SYS line on the standard input and output
  // needs no "/FD"), never a log; a journal or log file is not read from.
  if (!terminal && same_file(st, 0)) return true;
  return terminal && is_callers_line(st.st_rdev, false, env_);
}

PosixPlatform::~PosixPlatform() {
  coded_line_.close();
  if (renderer_ && gate_.open()) renderer_->release();
  mode_.reset();
  if (draw_fd_ >= 0) ::close(draw_fd_);
  if (term_fd_ >= 0) ::close(term_fd_);
}

void PosixPlatform::hand_terminal_over() {
  if (renderer_ && gate_.open()) renderer_->release();
  if (mode_) mode_->normal();
}

void PosixPlatform::take_terminal_back() {
  if (mode_) mode_->raw();
  if (renderer_) renderer_->invalidate();
}

}  // namespace dv::platform::posix
