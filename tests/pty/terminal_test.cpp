// The sysop's terminal: its mode comes back on every way out, and the shell
// runs on it alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/posix/posix_shell.h"
#include "platform/posix/terminal_mode.h"
#include "tests/testing/fakes.h"
#include "tests/testing/matchers.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using dv::testing::HasText;

using testing::Pty;

class TerminalOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the test process from taking this pty as its controlling terminal.
    fd = ::open(term.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
  }
  void TearDown() override { ::close(fd); }
  // Needs all five flags off, while cooked_now() needs its three on. A half-switched terminal, say
  // with ECHO alone still set, therefore fails both, as does a failed tcgetattr.
  bool raw_now() const {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (t.c_iflag & (IXON | ICRNL)) == 0;
  }
  bool cooked_now() const {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    return (t.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG);
  }
  Pty term;
  int fd = -1;
};

TEST_F(TerminalOnPty, RawWhileItLivesNormalAgainAfter) {
  // Without a cooked start, the last check could not tell a restored mode from one never changed.
  ASSERT_TRUE(cooked_now());
  {
    TerminalMode mode(fd);
    ASSERT_TRUE(mode.usable());
    EXPECT_TRUE(raw_now());
    mode.normal();
    EXPECT_TRUE(cooked_now());
    mode.raw();
    EXPECT_TRUE(raw_now());
  }
  EXPECT_TRUE(cooked_now());
}

TEST_F(TerminalOnPty, ModeComesBackWhenTheProgramEndsAbruptly) {
  struct Way {
    const char* name;
    void (*end)();
    bool signalled;
  };
  const Way ways[] = {
      {"exit", [] { std::exit(3); }, false},
      {"abort", [] { std::abort(); }, true},
      {"SIGTERM", [] { ::raise(SIGTERM); }, true},
      {"SIGHUP", [] { ::raise(SIGHUP); }, true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child inherits the runner's signal dispositions; the defaults are set before the
      // TerminalMode exists, so nothing it sets up is overwritten here.
      for (int sig : {SIGTERM, SIGHUP, SIGABRT}) ::signal(sig, SIG_DFL);
      auto* mode = new TerminalMode(fd);  // never destroyed
      (void)mode;
      way.end();
      ::_exit(99);
    }
    int status = 0;
    // The settings belong to the terminal, not to the process, so once the child is reaped the
    // parent reads through its own fd what the child left behind.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WIFSIGNALED(status), way.signalled);
    EXPECT_TRUE(cooked_now());
  }
}

TEST_F(TerminalOnPty, ShellRunsOnTheTerminalWithoutTheLine) {
  int line[2];  // stands for the caller's line, open in the door
  ASSERT_EQ(::pipe(line), 0);
  testing::FakeEnv env;
  env.vars["SHELL"] = "/bin/sh";
  int leaves = 0, resumes = 0;
  PosixShell shell(
      env, fd,
      [&] {
        ++leaves;
        return true;
      },
      [&] { ++resumes; });
  std::string fdno = std::to_string(line[0]);
  // Written before run(), so the input is already waiting when the shell reads. $$ is the shell's
  // own pid: an inherited pipe end would give 7, its absence 3.
  ASSERT_TRUE(
      term.write("if [ -e /proc/$$/fd/" + fdno + " ]; then exit 7; fi; echo hi; exit 3\n"));
  EXPECT_EQ(shell.run(), 3);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(resumes, 1);
  // The echoed command holds "hi;", so only the shell's own output, its newline turned into
  // "\r\n", can match.
  EXPECT_THAT(term.read_until("hi\r\n"), HasText("hi\r\n"));
  ::close(line[0]);
  ::close(line[1]);

  PosixShell none(
      env, -1,
      [&] {
        ++leaves;
        return true;
      },
      nullptr);
  // With no terminal the leave callback is not even asked, so its count stays at 1.
  EXPECT_EQ(none.run(), -1);
  EXPECT_EQ(leaves, 1);

  // A terminal that is not the door's to hand over now (out of the
  // foreground): no shell starts, and nothing is taken back.
  PosixShell refused(
      env, fd, [&] { return false; }, [&] { ++resumes; });
  // A shell started by mistake would read this and return 5 instead of -1.
  ASSERT_TRUE(term.write("exit 5\n"));
  EXPECT_EQ(refused.run(), -1);
  EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace dv::platform::posix
