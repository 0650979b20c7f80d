#include "platform/posix/signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace dv::platform::posix {

namespace {

// Signal handlers can reach only static state; these two are the whole of it.
volatile sig_atomic_t g_hangup = 0;
void (*volatile g_restore)() = nullptr;

constexpr int kFatal[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP,  SIGABRT, SIGSEGV, SIGBUS,
                          SIGFPE, SIGILL,  SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ};

void die(int sig) {
  if (auto restore = g_restore) restore();
  // SA_RESETHAND has put the default action back; the signal raised here is
  // delivered as soon as the handler returns.
  ::raise(sig);
}

void on_hangup(int sig) {
  if (g_hangup) {
    ::signal(sig, SIG_DFL);
    die(sig);
    return;
  }
  g_hangup = 1;
}

void handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;  // no SA_RESTART: blocked calls return EINTR
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void set_emergency_restore(void (*restore)()) { g_restore = restore; }

void install_fatal_handlers() {
  for (int sig : kFatal) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0) continue;
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    handle(sig, die, SA_RESETHAND);
  }
}

void ignore_job_control_stops() {
  for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) ::signal(sig, SIG_IGN);
}

void watch_hangup_signals() {
  handle(SIGHUP, on_hangup, 0);
  handle(SIGTERM, on_hangup, 0);
  ::signal(SIGPIPE, SIG_IGN);
}

bool hangup_signalled() { return g_hangup != 0; }

void clear_hangup_signal() { g_hangup = 0; }

}  // namespace dv::platform::posix
