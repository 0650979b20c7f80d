// The real line on a pty: the test plays the caller on the master side.
#include "platform/posix/posix_line.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "platform/posix/signals.h"
#include "tests/testing/fakes.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using testing::Pty;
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

TEST_F(PosixLineOnPty, KeepsTheSpeedRestoresOnCloseAndReopens) {
  int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  ::cfsetispeed(&t, B2400);
  ::cfsetospeed(&t, B2400);
  t.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);

  ASSERT_TRUE(open_com1());
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B2400));
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);

  line.close();  // the line refresh: closed, then opened again
  EXPECT_FALSE(line.is_open());
  EXPECT_TRUE(line.send("lost"));  // nothing happens while closed
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  EXPECT_NE(t.c_lflag & ICANON, 0u);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B2400));

  ASSERT_TRUE(open_com1());
  EXPECT_FALSE(line.carrier_lost());
  EXPECT_TRUE(line.send("again"));
  EXPECT_EQ(pty.read(5), "again");
  ::close(fd);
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
