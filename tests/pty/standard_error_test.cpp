// Standard error on a real terminal.
#include "platform/posix/standard_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "tests/testing/matchers.h"
#include "tests/testing/pipe.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using dv::testing::HasText;
using dv::testing::Pipe;

// A child leads a session on the pty, hands the foreground to another group and then writes a
// line; the parent checks that it exited and that the text arrived.
TEST(StandardError, ABackgroundWriteToATerminalGoesThrough) {
  dv::testing::Pty pty;
  ASSERT_FALSE(pty.slave.empty());
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setsid();
    // No O_NOCTTY here: a session leader without a terminal gets this one as its controlling
    // terminal, which job control needs.
    const int tty = ::open(pty.slave.c_str(), O_RDWR);  // the session's terminal
    termios t{};
    ::tcgetattr(tty, &t);
    // With TOSTOP a background write raises SIGTTOU; without it the write would pass anyway and
    // the test would prove nothing.
    t.c_lflag |= TOSTOP;
    ::tcsetattr(tty, TCSANOW, &t);
    // Both sides call setpgid, so the group exists before tcsetpgrp whichever process runs first.
    const pid_t other = ::fork();  // the terminal's foreground group
    if (other == 0) {
      ::setpgid(0, 0);
      ::pause();
      ::_exit(0);
    }
    ::setpgid(other, other);
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(tty, other);
    ::signal(SIGTTOU, SIG_DFL);
    // SIGTTOU is back at its default here, so a plain write would stop this process.
    StandardError("dvgame", nullptr, tty).line("from the background");
    ::kill(other, SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  // WUNTRACED also reports a stopped child, which would otherwise leave the test waiting forever.
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  if (WIFSTOPPED(status)) ::kill(pid, SIGKILL);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_THAT(pty.read_until("background"), HasText("dvgame: from the background"));
}

// Standard error is matched with the caller's line or the sysop's screen by
// the file itself, however each was opened.
TEST(StandardError, SameFileByDeviceAndInode) {
  dv::testing::Pty pty;
  ASSERT_FALSE(pty.slave.empty());
  const int a = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  const int b = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  dv::testing::Pty other;
  const int c = ::open(other.slave.c_str(), O_RDWR | O_NOCTTY);
  Pipe p, q;
  const int dup_of_p = ::dup(p.fd[1]);
  struct stat st;
  ASSERT_EQ(::fstat(a, &st), 0);
  EXPECT_TRUE(same_file(st, b));
  EXPECT_FALSE(same_file(st, c));
  EXPECT_FALSE(same_file(st, p.fd[1]));
  ASSERT_EQ(::fstat(p.fd[1], &st), 0);
  EXPECT_TRUE(same_file(st, dup_of_p));
  EXPECT_FALSE(same_file(st, q.fd[1]));
  // No file is open on -1, so nothing can match it.
  EXPECT_FALSE(same_file(st, -1));
  for (int fd : {a, b, c, dup_of_p}) ::close(fd);
}

}  // namespace
}  // namespace dv::platform::posix
