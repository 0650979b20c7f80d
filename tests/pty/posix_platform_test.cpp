// The assembled platform, each case in a child process with a session of its
// own, so that which terminal is its controlling terminal is up to the test.
#include "platform/posix/posix_platform.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using testing::Pty;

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
                         return p.screen.row_text(1).substr(0, 6) == "unseen" ? 0 : 5;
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
      if (!real.has_terminal() || !raw(fd)) return 1;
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
  // Without it, a COM port names the device.
  EXPECT_EQ(in_session(term.slave,
                       [&](int fd) {
                         ::setenv("DV_COM2", term.slave.c_str(), 1);
                         PosixPlatform real(2, args);
                         return real.has_terminal() || raw(fd) ? 1 : 0;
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

}  // namespace
}  // namespace dv::platform::posix
