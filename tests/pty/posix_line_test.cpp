// The real line on a pty: the test plays the caller on the master side.
#include "platform/posix/posix_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <string>

#include "platform/posix/signals.h"
#include "tests/testing/fakes.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using testing::Pty;
using testing::tty_settings;
using testing::take;
using testing::visible;

class PosixLineOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pty.slave.empty());
    env.vars["DV_COM1"] = pty.slave;
  }
  bool open_com1() {
    int16_t status = 0;
    return line.open(1, 0, false, status);
  }
  Pty pty;
  testing::FakeEnv env;
  PosixLine line{env};
};

TEST_F(PosixLineOnPty, BytesPassUnchangedBothWays) {
  ASSERT_TRUE(open_com1());
  EXPECT_TRUE(line.is_open());
  EXPECT_FALSE(line.carrier_lost());
  // No line discipline in between: CR stays CR, ^C is no signal, DEL no erase.
  const std::string in = "\x03\r\n\x7f\xff A\x1b[6n";
  ASSERT_TRUE(pty.write(in));
  EXPECT_EQ(visible(take(line, in.size())), visible(in));
  const std::string out = "\r\nHello\n\x1b[1;33m\xCD\t";
  EXPECT_TRUE(line.send(out));
  EXPECT_EQ(visible(pty.read(out.size())), visible(out));
}

TEST_F(PosixLineOnPty, KeepsTheSpeedAndPutsEverySettingBackOnClose) {
  int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  ::cfsetispeed(&t, B2400);
  ::cfsetospeed(&t, B2400);
  t.c_lflag |= ICANON | ECHO;
  t.c_iflag |= IXON;
  t.c_cflag |= HUPCL;  // the board's pty hangs up when its last user closes it
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
  const std::string boards = tty_settings(fd);

  ASSERT_TRUE(open_com1());
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B2400));
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  // A pty paces no modem: a caller's Ctrl-S is a key, not a frozen screen.
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(t.c_cflag & HUPCL, 0u);
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
  ASSERT_TRUE(pty.write("\x13"));
  EXPECT_EQ(take(line, 1), "\x13");

  line.close();  // the line refresh: closed, then opened again
  EXPECT_FALSE(line.is_open());
  EXPECT_TRUE(line.send("lost"));  // nothing happens while closed
  EXPECT_EQ(tty_settings(fd), boards);

  ASSERT_TRUE(open_com1());
  EXPECT_FALSE(line.carrier_lost());
  EXPECT_TRUE(line.send("again"));
  EXPECT_EQ(pty.read(5), "again");
  line.close();  // the end of the session
  EXPECT_EQ(tty_settings(fd), boards);
  ::close(fd);
}

TEST_F(PosixLineOnPty, TheLineRefreshDoesNotHangTheCallerUp) {
  // The door is the only one with the device open: closing it for the
  // refresh would be its last close, which a pty's other side sees as the
  // caller's end.
  ASSERT_TRUE(open_com1());
  line.close();
  pollfd p{pty.master, POLLIN, 0};
  ASSERT_GE(::poll(&p, 1, 0), 0);
  EXPECT_FALSE(p.revents & POLLHUP);
  ASSERT_TRUE(open_com1());
  EXPECT_FALSE(line.carrier_lost());
  EXPECT_TRUE(line.send("still here"));
  EXPECT_EQ(pty.read(10), "still here");
}

// A caller who stops reading: the pty's buffers fill and no send waits past
// its limit, whether the line is a COM device the door opened or the board's
// blocking standard output (/FD). Once stalled, sends give up at once; the
// board's descriptor keeps its blocking mode, and closing does not wait.
TEST_F(PosixLineOnPty, ASendWaitsForACallerWhoStoppedReadingOnlyUntilItsLimit) {
  for (bool driver_owned : {false, true}) {
    SCOPED_TRACE(driver_owned ? "/FD" : "COM1");
    Pty caller;
    env.vars["DV_COM1"] = caller.slave;
    const int board = ::open(caller.slave.c_str(), O_RDWR | O_NOCTTY);  // blocking
    ASSERT_GE(board, 0);
    PosixLine frozen{env, board, board};
    int16_t status = 0;
    ASSERT_TRUE(frozen.open(1, 0, driver_owned, status));
    frozen.set_send_limit(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(frozen.send(std::string(1 << 20, 'x')));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_TRUE(frozen.output_stalled());
    EXPECT_FALSE(frozen.carrier_lost());
    EXPECT_FALSE(frozen.send("more"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(::fcntl(board, F_GETFL) & O_NONBLOCK, 0);
    frozen.close();
    ::close(board);
  }
}

TEST_F(PosixLineOnPty, HangUpIsCarrierLoss) {
  ASSERT_TRUE(open_com1());
  ASSERT_TRUE(line.send("x"));
  pty.hang_up();
  EXPECT_TRUE(line.carrier_lost());
  EXPECT_FALSE(line.send("anyone there?"));
  EXPECT_EQ(line.read_byte(), -1);
  EXPECT_EQ(line.wait_fd(), -1);  // nothing left to wait on
  line.close();
  EXPECT_FALSE(line.carrier_lost());
}

TEST_F(PosixLineOnPty, HangUpSignalsAreCarrierLoss) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    ASSERT_TRUE(open_com1());
    ::raise(sig);
    EXPECT_TRUE(line.carrier_lost());
    EXPECT_FALSE(line.send("x"));
    clear_hangup_signal();
    EXPECT_FALSE(line.carrier_lost());
  }
}

}  // namespace
}  // namespace dv::platform::posix
