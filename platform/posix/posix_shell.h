// The sysop's shell: $SHELL (else /bin/sh) on his terminal.
#pragma once

#include <functional>

#include "platform/env.h"
#include "platform/shell.h"

namespace dv::platform::posix {

class PosixShell : public Shell {
 public:
  // Runs the shell on terminal `term_fd` (-1: no terminal, no shell).
  // `leave` hands the terminal over before the shell starts (its normal mode,
  // the screen released), or returns false when it is not the door's to hand
  // over now (then no shell runs); `resume` takes it back afterwards. `env`
  // must outlive the shell.
  PosixShell(const Env& env, int term_fd, std::function<bool()> leave,
             std::function<void()> resume)
      : env_(env), term_fd_(term_fd), leave_(std::move(leave)), resume_(std::move(resume)) {}

  // Runs the shell in the foreground of the terminal, with the terminal as
  // its standard input, output and error and no other descriptor of ours, and
  // waits for it. Returns its exit status; -1 when there is no terminal, it
  // is not the door's now, or the shell could not be started.
  int run() override;

 private:
  const Env& env_;
  int term_fd_;
  std::function<bool()> leave_;
  std::function<void()> resume_;
};

}  // namespace dv::platform::posix
