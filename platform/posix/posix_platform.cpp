#include "platform/posix/posix_platform.h"

#include <signal.h>

#include "platform/basic.h"
#include "platform/posix/signals.h"

namespace dv::platform::posix {

namespace {

bool driver_owned(const std::string& command_tail) {
  return upper(command_tail).find("/FD") != std::string::npos;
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
      waiter_(coded_line_, terminal_, clock_),
      platform_{clock_, screen_, terminal_, coded_line_,
                shell_, env_,    waiter_,   command_tail(argc, argv)} {
  ignore_job_control_stops();
  ::signal(SIGPIPE, SIG_IGN);
  line_.on_open([this](int fd_in, int fd_out) { terminal_.line_opened(fd_in, fd_out); });
  platform_.sysop_screen_off = [this] { terminal_.switch_off(); };
}

PosixPlatform::~PosixPlatform() {
  // The line first: when it was the terminal, the terminal's own mode is
  // the last one put back.
  coded_line_.close();
}

}  // namespace dv::platform::posix
