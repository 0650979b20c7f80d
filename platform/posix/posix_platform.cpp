#include "platform/posix/posix_platform.h"

#include <signal.h>

#include "platform/basic.h"
#include "platform/posix/signals.h"

namespace dv::platform::posix {

namespace {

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
    : terminal_(env_, driver_owned(command_tail(argc, argv)), clock_),
      screen_(terminal_.shown() ? &terminal_ : nullptr),
      line_(env_),
      coded_line_(line_),
      shell_(
          env_, terminal_.shell_fd(), [this] { return terminal_.hand_over(); },
          [this] { terminal_.take_back(); }),
      waiter_(coded_line_, line_, terminal_, clock_),
      driver_owned_(driver_owned(command_tail(argc, argv))),
      standard_error_(program_name(argc, argv),
                      [this](const struct stat& st) { return standard_error_guarded(st); }),
      platform_{clock_, screen_, terminal_, coded_line_, shell_,
                env_,   waiter_, files_,    command_tail(argc, argv)} {
  ignore_job_control_stops();
  ::signal(SIGPIPE, SIG_IGN);
  platform_.diagnostics = &standard_error_;
  waits_ = WaitHooks([this] { terminal_.draw_pending(); },
                     [this] { terminal_.forget_foreground(); });
  clock_.around_sleeps(&waits_);
  waiter_.around_waits(&waits_);
  files_.around_lock_waits(&waits_);
  platform_.sysop_screen_off = [this] { terminal_.switch_off(); };
  // The line's descriptors as soon as they are known: from start-up before
  // the first draw, and again when the line opens.
  auto line_at = [this](int fd_in, int fd_out) {
    line_in_ = fd_in;
    line_out_ = fd_out;
    terminal_.line_opened(fd_in, fd_out);
  };
  platform_.caller_line = line_at;
  platform_.no_sysop_screen = [this] { return terminal_.missing_reason(); };
  line_.on_open(line_at);
}

bool PosixPlatform::standard_error_guarded(const struct stat& st) const {
  const bool terminal = S_ISCHR(st.st_mode);
  if (terminal && terminal_.is_screen(st.st_rdev)) return true;
  if (same_file(st, line_in_) || same_file(st, line_out_)) return true;
  if (driver_owned_ && (same_file(st, 0) || same_file(st, 1))) return true;
  // A socket or pipe that is the standard input as well is a connection the
  // board handed over (a DOOR32.SYS line on the standard input and output
  // needs no "/FD"), never a log; a journal or log file is not read from.
  if (!terminal && same_file(st, 0)) return true;
  return terminal && is_callers_line(st.st_rdev, false, env_);
}

PosixPlatform::~PosixPlatform() {
  // The screen as the program left it, while the screen is still there.
  terminal_.draw_pending();
  // The line first: when it was the terminal, the terminal's own mode is
  // the last one put back.
  coded_line_.close();
}

}  // namespace dv::platform::posix
