// The waiter and the sysop's keyboard on ptys. Waits are given an hour: a wait
// that fails to return when it should hangs the test instead of passing slowly.
#include "platform/posix/poll_waiter.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <thread>

#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_line.h"
#include "platform/posix/terminal_keyboard.h"
#include "tests/testing/fakes.h"
#include "tests/testing/pipe.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using testing::Pty;

constexpr milliseconds kHour = hours(1);

TEST(PollWaiter, ReturnsWhenAByteArrivesIsBufferedOrTheLineHangsUp) {
  Pty caller;
  testing::FakeEnv env;
  env.vars["DV_COM1"] = caller.slave;
  PosixLine line(env);
  int16_t status = 0;
  ASSERT_TRUE(line.open(1, 0, false, status));
  NoKeyboard keyboard;
  PosixClock clock;
  PollWaiter waiter(line, line, keyboard, clock, kHour);

  waiter.wait(milliseconds(20));  // nothing comes: the timeout ends it

  // The kernel reports a pty's hang-up: the slice that looks at a serial
  // device's carrier does not cut a quiet wait short.
  EXPECT_TRUE(line.reports_hangup());
  PollWaiter sliced(line, line, keyboard, clock, milliseconds(5));
  const milliseconds start = clock.monotonic();
  sliced.wait(milliseconds(150));
  EXPECT_GE(clock.monotonic() - start, milliseconds(150));

  std::thread typist([&] {
    std::this_thread::sleep_for(milliseconds(20));
    caller.write("ab");
  });
  waiter.wait(kHour);
  typist.join();
  ASSERT_TRUE(line.data_waiting());
  EXPECT_EQ(line.read_byte(), 'a');

  // "b" was read along with "a" and waits inside the line, not in the kernel.
  waiter.wait(kHour);
  EXPECT_EQ(line.read_byte(), 'b');

  caller.hang_up();
  waiter.wait(kHour);
  EXPECT_TRUE(line.carrier_lost());
}

// Standard input and output on descriptors of their own: the output's far
// end going away ends a wait, though nothing comes in.
TEST(PollWaiter, OutputHangingUpEndsTheWait) {
  PosixClock clock;
  NoKeyboard keyboard;
  testing::FakeEnv env;
  testing::Pipe in, out;
  PosixLine line(env, in.fd[0], out.fd[1]);
  int16_t status = 0;
  ASSERT_TRUE(line.open(1, 0, true, status));
  EXPECT_TRUE(line.reports_hangup());
  EXPECT_EQ(line.hangup_fd(), out.fd[1]);
  PollWaiter waiter(line, line, keyboard, clock, kHour);
  std::thread board([&] {
    std::this_thread::sleep_for(milliseconds(20));
    ::close(out.fd[0]);
    out.fd[0] = -1;
  });
  waiter.wait(kHour);
  board.join();
  EXPECT_TRUE(line.carrier_lost());
}

// A line that, like the real one, moves what the kernel holds into a buffer of
// its own when it looks at the carrier. Here a byte lands just after the
// waiter asked whether data is waiting and just before it checks the carrier.
class LateByteLine : public Line, public LineDescriptors {
 public:
  explicit LateByteLine(int fd) : fd_(fd) {}
  bool open(int, int, bool, int16_t&) override { return true; }
  void close() override {}
  bool is_open() const override { return true; }
  bool send(std::string_view) override { return true; }
  int read_byte() override { return -1; }
  bool data_waiting() override { return buffered_; }
  void clear_input() override {}
  bool carrier_lost() override {
    buffered_ = true;
    return false;
  }
  void set_dtr(bool) override {}
  int wait_fd() const override { return fd_; }
  int hangup_fd() const override { return -1; }
  bool reports_hangup() const override { return false; }

 private:
  int fd_;
  bool buffered_ = false;
};

TEST(PollWaiter, ByteBufferedWhileCheckingTheCarrierNeedsNoWait) {
  Pty quiet;  // its descriptor never becomes readable
  int fd = ::open(quiet.slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  LateByteLine line(fd);
  NoKeyboard keyboard;
  PosixClock clock;
  PollWaiter waiter(line, line, keyboard, clock, kHour);
  waiter.wait(kHour);
  EXPECT_TRUE(line.data_waiting());
  ::close(fd);
}

class KeyboardOnPty : public ::testing::Test {
 protected:
  static int open_raw(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    if (fd < 0 || ::tcgetattr(fd, &t) != 0) return -1;
    ::cfmakeraw(&t);
    return ::tcsetattr(fd, TCSANOW, &t) == 0 ? fd : -1;
  }
  void SetUp() override { ASSERT_GE(fd, 0); }
  void TearDown() override { ::close(fd); }
  // Waits for and returns the next key.
  std::string next_key() {
    for (int i = 0; i < 4; ++i) {
      if (std::string key = keyboard.read_key(); !key.empty()) return key;
      waiter.wait(kHour);
    }
    return keyboard.read_key();
  }

  Pty term;
  int fd = open_raw(term.slave);
  PosixClock clock;
  TerminalKeyboard keyboard{fd, clock};
  testing::FakeEnv env;
  PosixLine line{env};  // never opened: only the keyboard is waited on
  PollWaiter waiter{line, line, keyboard, clock, kHour};
};

TEST_F(KeyboardOnPty, LoneEscapeComesAfterItsDeadline) {
  ASSERT_TRUE(term.write("\x1b"));
  waiter.wait(kHour);  // the byte arrives
  EXPECT_EQ(keyboard.read_key(), "");
  ASSERT_TRUE(keyboard.pending_deadline().has_value());
  waiter.wait(kHour);  // the deadline passes
  EXPECT_EQ(keyboard.read_key(), "\x1b");
  EXPECT_FALSE(keyboard.pending_deadline().has_value());
}

TEST_F(KeyboardOnPty, SequencesAndQueuedKeys) {
  ASSERT_TRUE(term.write("\x1b[19~q"));
  EXPECT_EQ(next_key(), std::string("\0\x42", 2));
  // "q" came in the same read: the wait must not sleep on the terminal.
  waiter.wait(kHour);
  EXPECT_EQ(keyboard.read_key(), "q");
  EXPECT_EQ(keyboard.read_key(), "");

  term.hang_up();
  waiter.wait(kHour);
  EXPECT_EQ(keyboard.read_key(), "");
  EXPECT_EQ(keyboard.wait_fd(), -1);  // a gone terminal is not waited on
}

}  // namespace
}  // namespace dv::platform::posix
