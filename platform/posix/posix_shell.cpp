#include "platform/posix/posix_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace dv::platform::posix {

namespace {

constexpr int kDefaulted[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP, SIGPIPE,
                              SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD};

// In the child: the terminal becomes descriptors 0 to 2, every other
// descriptor (the caller's line above all) is closed, and signals are as a
// freshly started program expects them. Never returns.
[[noreturn]] void exec_shell(int term_fd, const std::string& shell) {
  ::setpgid(0, 0);
  for (int fd = 0; fd < 3; ++fd) ::dup2(term_fd, fd);
  if (::close_range(3, ~0U, 0) != 0) {
    long max_fd = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (max_fd > 0 && max_fd < 65536 ? max_fd : 1024); ++fd) ::close(fd);
  }
  for (int sig : kDefaulted) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
  ::execl("/bin/sh", "sh", static_cast<char*>(nullptr));
  ::_exit(127);
}

// Hands the terminal's foreground to process group `pgrp`, if we may.
void give_terminal(int term_fd, pid_t pgrp) {
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTOU, &ignore, &old);  // a background group may not set it otherwise
  ::tcsetpgrp(term_fd, pgrp);
  ::sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace

int PosixShell::run() {
  if (term_fd_ < 0) return -1;
  std::string shell = env_.get("SHELL");
  if (shell.empty()) shell = "/bin/sh";
  if (leave_ && !leave_()) return -1;
  bool foreground = ::tcgetpgrp(term_fd_) == ::getpgrp();

  // Keys the sysop types go to the shell; while it runs they must not end
  // the door.
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  int status = -1;
  pid_t pid = ::fork();
  if (pid == 0) exec_shell(term_fd_, shell);
  if (pid > 0) {
    ::setpgid(pid, pid);
    if (foreground) give_terminal(term_fd_, pid);
    int st = 0;
    pid_t r;
    while ((r = ::waitpid(pid, &st, 0)) < 0 && errno == EINTR) {
    }
    if (r == pid) status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (foreground) give_terminal(term_fd_, ::getpgrp());
  }

  if (resume_) resume_();
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

}  // namespace dv::platform::posix
