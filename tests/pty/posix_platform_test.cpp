// The assembled platform, each case in a child process with a session of its
// own, so that which terminal is its controlling terminal is up to the test.
#include "platform/posix/posix_platform.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/testing/matchers.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using testing::HasText;
using testing::Not;
using testing::Pty;
using testing::tty_settings;

// Runs `body` in a child that has left this session and, when `ctty` is not
// empty, made that terminal its controlling terminal; returns what `body`
// returned (0 when every check held, else the number of the first that failed).
int in_session(const std::string& ctty, const std::function<int(int ctty_fd)>& body) {
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::setsid();
    int fd = ctty.empty() ? -1 : ::open(ctty.c_str(), O_RDWR);  // becomes the ctty
    ::_exit(body(fd));
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status);
}

bool raw(int fd) {
  termios t{};
  return ::tcgetattr(fd, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == 0;
}

// Runs `body` in a child of its own process group, out of the terminal's
// foreground; its result, or 100 when the kernel stopped it.
int in_background(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::setpgid(0, 0);
    ::_exit(body());
  }
  ::setpgid(pid, pid);
  int status = 0;
  if (::waitpid(pid, &status, WUNTRACED) != pid) return -2;
  if (WIFSTOPPED(status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return 100;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// A process group that sits in the foreground of terminal `fd` for a while,
// as a shell's other job would: its process id (and group).
pid_t foreground_job(int fd) {
  pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::pause();
    ::_exit(0);
  }
  ::setpgid(job, job);
  signal(SIGTTOU, SIG_IGN);
  ::tcsetpgrp(fd, job);
  return job;
}

void end_job(int fd, pid_t job) {
  ::tcsetpgrp(fd, ::getpgrp());
  ::kill(job, SIGKILL);
  ::waitpid(job, nullptr, 0);
}

// The door goes to wait: the screen is drawn as it stands.
void settle(Platform& p) { p.waiter.wait(std::chrono::milliseconds(0)); }

char* args[] = {const_cast<char*>("dvgame"), const_cast<char*>("DV.CFG"),
                const_cast<char*>("/fd"), nullptr};

TEST(PosixPlatform, HeadlessWithoutAControllingTerminal) {
  EXPECT_EQ(in_session("",
                       [](int) {
                         PosixPlatform real(3, args);
                         Platform& p = real.platform();
                         if (real.has_terminal()) return 1;
                         if (p.command_tail != "DV.CFG /fd") return 2;
                         if (!p.keyboard.read_key().empty() || p.keyboard.wait_fd() != -1)
                           return 3;
                         if (p.shell.run() != -1) return 4;
                         p.screen.write_console("unseen");
                         if (p.screen.row_text(1).substr(0, 6) != "unseen") return 5;
                         return p.no_sysop_screen() == "the door has no terminal" ? 0 : 6;
                       }),
            0);
}

TEST(PosixPlatform, TheSysopsTerminalIsRawWhileItLivesAndGivesKeys) {
  Pty term;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::thread typist([&] {
    char c;
    if (::read(ready[0], &c, 1) == 1) term.write("\x1b[A");
  });
  int result = in_session(term.slave, [&](int fd) {
    {
      PosixPlatform real(1, args);
      Platform& p = real.platform();
      // Untouched until the door first draws.
      if (!real.has_terminal() || raw(fd)) return 1;
      p.screen.write_console("x");
      settle(p);
      if (!raw(fd)) return 1;
      if (::write(ready[1], "r", 1) != 1) return 2;
      std::string key;
      for (int i = 0; i < 10 && key.empty(); ++i) {
        p.waiter.wait(std::chrono::seconds(2));
        key = p.keyboard.read_key();
      }
      if (key != std::string("\0H", 2)) return 3;
    }
    return raw(fd) ? 4 : 0;
  });
  ::close(ready[1]);
  typist.join();
  ::close(ready[0]);
  EXPECT_EQ(result, 0);
}

TEST(PosixPlatform, HeadlessWhenTheControllingTerminalIsTheLine) {
  Pty term;
  // With /FD the line is standard input and output.
  EXPECT_EQ(in_session(term.slave,
                       [](int fd) {
                         ::dup2(fd, 0);
                         ::dup2(fd, 1);
                         PosixPlatform real(3, args);
                         return real.has_terminal() || raw(fd) ? 1 : 0;
                       }),
            0);
  // Without it, a COM port names the device; a sysop who switches the
  // screen off as well needs no word of why there is none.
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         ::setenv("DV_COM2", term.slave.c_str(), 1);
                         PosixPlatform real(2, args);
                         if (real.has_terminal() || raw(fd)) return 1;
                         Platform& p = real.platform();
                         if (p.no_sysop_screen() != "the terminal is the caller's line")
                           return 2;
                         p.sysop_screen_off();
                         return p.no_sysop_screen().empty() ? 0 : 3;
                       }),
            0);
}

TEST(PosixPlatform, WithdrawsTheTerminalWhenTheLineOpensOnIt) {
  // A board runs the door on a terminal that is its controlling terminal and
  // its standard input and output, and says so only in the drop file.
  Pty term;
  char* no_fd[] = {const_cast<char*>("dvgame"), const_cast<char*>("DV.CFG"), nullptr};
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         ::dup2(fd, 0);
                         ::dup2(fd, 1);
                         PosixPlatform real(2, no_fd);
                         Platform& p = real.platform();
                         if (!real.has_terminal()) return 1;
                         int16_t status = 0;
                         if (!p.line.open(1, 0, true, status)) return 2;
                         if (real.has_terminal() || p.keyboard.wait_fd() != -1) return 3;
                         p.screen.write_console("hidden");
                         p.screen.flush();
                         if (!p.line.send("shown")) return 4;
                         // Everything up to the line's bytes, drawn before them included.
                         std::string got = term.read_until("shown");
                         if (got.find("hidden") != std::string::npos) return 5;
                         return got.size() >= 5 && got.substr(got.size() - 5) == "shown" ? 0 : 6;
                       }),
            0);
}

TEST(PosixPlatform, ALineNamedBeforeTheFirstDrawKeepsTheTerminalUntouched) {
  // The drop file says the caller is on the standard input and output, which
  // are the controlling terminal: start-up says so before the status rows.
  Pty term;
  char* no_fd[] = {const_cast<char*>("dvgame"), const_cast<char*>("DV.CFG"), nullptr};
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         ::dup2(fd, 0);
                         ::dup2(fd, 1);
                         const std::string before = tty_settings(fd);
                         PosixPlatform real(2, no_fd);
                         Platform& p = real.platform();
                         if (!real.has_terminal()) return 1;
                         p.caller_line(0, 1);
                         if (real.has_terminal() || p.keyboard.wait_fd() != -1) return 2;
                         p.screen.write_console("hidden");
                         p.screen.flush();
                         if (tty_settings(fd) != before) return 3;
                         if (p.no_sysop_screen() != "the terminal is the caller's line")
                           return 4;
                         return ::write(1, "shown", 5) == 5 ? 0 : 5;
                       }),
            0);
  EXPECT_THAT(term.read_until("shown"), Not(HasText("hidden")));
}

TEST(PosixPlatform, ABackgroundDoorRunsHeadlessAndIsNeverStopped) {
  // A board started as a background job ("./board &") keeps its terminal.
  // With TOSTOP set even a write from the background would stop the writer.
  Pty term;
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         termios t{};
                         ::tcgetattr(fd, &t);
                         t.c_lflag |= TOSTOP;
                         ::tcsetattr(fd, TCSANOW, &t);
                         const std::string before = tty_settings(fd);
                         ::dup2(fd, 2);
                         int r = in_background([&] {
                           PosixPlatform real(2, args);
                           Platform& p = real.platform();
                           if (real.has_terminal()) return 1;
                           p.screen.write_console("unseen");
                           p.screen.bell();
                           if (!p.keyboard.read_key().empty() || p.keyboard.wait_fd() != -1)
                             return 2;
                           if (p.shell.run() != -1) return 3;
                           // An error line on standard error, the terminal, is
                           // written for the sysop and does not stop the door.
                           p.diagnostics->line("trouble");
                           return 0;
                         });
                         if (r != 0) return r;
                         return tty_settings(fd) == before ? 0 : 5;
                       }),
            0);
  const std::string shown = term.read_until("trouble");
  EXPECT_THAT(shown, HasText("trouble"));
  EXPECT_THAT(shown + term.read_until("unseen"), Not(HasText("unseen")));
}

TEST(PosixPlatform, OneDoorDrawsOnATerminalAtATime) {
  Pty term;
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         const std::string before = tty_settings(fd);
                         ::dup2(fd, 2);
                         {
                           PosixPlatform first(2, args);
                           PosixPlatform second(2, args);
                           if (!first.has_terminal() || second.has_terminal()) return 1;
                           first.platform().screen.write_console("first");
                           second.platform().screen.write_console("second");
                           settle(first.platform());
                           settle(second.platform());
                           // Nor do its error lines go over the first one's screen.
                           second.platform().diagnostics->line("second");
                           if (!raw(fd)) return 2;
                         }
                         if (tty_settings(fd) != before) return 3;
                         // The terminal is free again once the first has ended.
                         PosixPlatform third(2, args);
                         if (::write(fd, "done", 4) != 4) return 5;
                         return third.has_terminal() ? 0 : 4;
                       }),
            0);
  std::string shown = term.read_until("done");
  EXPECT_THAT(shown, HasText("first"));
  EXPECT_THAT(shown, Not(HasText("second")));
}

TEST(PosixPlatform, TheSysopCanSwitchTheScreenOff) {
  Pty term;
  // DV_LOCAL=0: the terminal is never touched.
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         ::setenv("DV_LOCAL", "0", 1);
                         const std::string before = tty_settings(fd);
                         PosixPlatform real(2, args);
                         real.platform().screen.write_console("hidden");
                         // The sysop's own choice needs no word on standard error.
                         if (!real.platform().no_sysop_screen().empty()) return 2;
                         return !real.has_terminal() && tty_settings(fd) == before ? 0 : 1;
                       }),
            0);
  // Switched off after drawing (DV.CFG's HEADLESS): the terminal's own mode
  // comes back at once, and another door may take the terminal.
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         const std::string before = tty_settings(fd);
                         PosixPlatform real(2, args);
                         Platform& p = real.platform();
                         p.screen.write_console("drawn");
                         settle(p);
                         if (!raw(fd)) return 1;
                         p.sysop_screen_off();
                         if (real.has_terminal() || tty_settings(fd) != before) return 2;
                         p.screen.write_console("hidden");
                         if (!p.keyboard.read_key().empty() || p.shell.run() != -1) return 3;
                         PosixPlatform next(2, args);
                         return next.has_terminal() ? 0 : 4;
                       }),
            0);
  std::string shown = term.read_until("hidden");
  EXPECT_THAT(shown, HasText("drawn"));
  EXPECT_THAT(shown, Not(HasText("hidden")));
}

TEST(PosixPlatform, OutOfTheForegroundTheTerminalIsLeftToItsHolder) {
  Pty term;
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         auto real = std::make_unique<PosixPlatform>(2, args);
                         Platform& p = real->platform();
                         p.screen.write_console("before");
                         settle(p);
                         if (!raw(fd) || term.read_until("before").empty()) return 1;
                         // Another job takes the foreground and sets the modes
                         // it wants; the door then neither draws, nor reads
                         // keys, nor touches the modes.
                         pid_t job = foreground_job(fd);
                         termios t{};
                         ::tcgetattr(fd, &t);
                         t.c_lflag |= ICANON | ECHO;
                         ::tcsetattr(fd, TCSANOW, &t);
                         const std::string theirs = tty_settings(fd);
                         p.screen.write_console("away");
                         settle(p);
                         if (!p.keyboard.read_key().empty() || p.keyboard.wait_fd() != -1) return 2;
                         if (p.shell.run() != -1 || tty_settings(fd) != theirs) return 3;
                         if (term.read_until("away").find("away") != std::string::npos) return 4;
                         // Back in the foreground: raw again, the screen drawn whole.
                         end_job(fd, job);
                         p.screen.write_console("!");
                         settle(p);
                         if (!raw(fd) || p.keyboard.wait_fd() < 0) return 5;
                         if (term.read_until("away").find("away") == std::string::npos) return 6;
                         // Ending out of the foreground leaves the modes alone.
                         job = foreground_job(fd);
                         ::tcsetattr(fd, TCSANOW, &t);
                         real.reset();
                         const bool left = tty_settings(fd) == theirs;
                         end_job(fd, job);
                         return left ? 0 : 7;
                       }),
            0);
}

TEST(PosixPlatform, ABurstOfOutputIsDrawnOnceWhenTheDoorWaits) {
  Pty term;
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         PosixPlatform real(2, args);
                         Platform& p = real.platform();
                         // One cell written a hundred times over, as an
                         // echo and its erase would.
                         for (int i = 0; i < 100; ++i)
                           p.screen.write_console(i % 2 ? "Z\b" : "Q\b");
                         if (::write(fd, "|wait", 5) != 5) return 1;
                         settle(p);
                         p.screen.write_console("pause");
                         if (::write(fd, "|sleep", 6) != 6) return 2;
                         p.clock.sleep(std::chrono::milliseconds(1));  // a pause is a wait too
                         return ::write(fd, "|end", 4) == 4 ? 0 : 3;
                       }),
            0);
  const std::string shown = term.read_until("|end");
  const size_t wait = shown.find("|wait");
  const size_t sleep = shown.find("|sleep");
  ASSERT_NE(wait, std::string::npos);
  ASSERT_NE(sleep, std::string::npos);
  EXPECT_EQ(shown.find_first_of("QZ"), shown.find('Z', wait)) << "drawn before the wait";
  EXPECT_EQ(shown.find('Q'), std::string::npos) << "a state the burst passed through drawn";
  EXPECT_EQ(shown.find('Z', shown.find('Z') + 1), std::string::npos) << "the cell drawn twice";
  EXPECT_EQ(shown.find("pause"), shown.find("pause", sleep));
  EXPECT_NE(shown.find("pause"), std::string::npos);
}

}  // namespace
}  // namespace dv::platform::posix
