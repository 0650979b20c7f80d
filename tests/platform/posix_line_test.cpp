/*
 * Checks the terminal settings computed for a held line, and PosixLine itself with sockets and
 * pipes in place of a modem. A line is opened either by port number, through a device path, or on
 * two descriptors given to the constructor, with port 0 and the third argument true. The
 * descriptor tests then pass data and cut one end to see carrier loss. They close the line first
 * and their own descriptors after it.
 */
#include "platform/posix/posix_line.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>

#include <string>

#include "tests/testing/fakes.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using testing::Pty;
using testing::take;

TEST(HeldSettings, RawWithFlowControlOnlyWhereAModemIsPaced) {
  // Starts with the flags that must be cleared already set, and without CREAD, CRTSCTS and IXOFF,
  // so the checks fail if held_settings() merely copies its input.
  termios board{};
  board.c_iflag = ICRNL | IXON | IXANY | BRKINT;
  board.c_oflag = OPOST | ONLCR;
  board.c_cflag = CS8 | HUPCL | CLOCAL;
  board.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  ::cfsetispeed(&board, B2400);
  ::cfsetospeed(&board, B2400);
  for (bool pty : {false, true}) {
    SCOPED_TRACE(pty ? "pty" : "serial device");
    const termios t = held_settings(board, pty);
    // A serial device gains IXOFF beside the IXON it had, while a pty loses IXON as well.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), pty ? 0u : static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(t.c_iflag & (ICRNL | IXANY | BRKINT), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cflag & HUPCL, 0u);  // closing while held never hangs up
    EXPECT_EQ(t.c_cflag & (CS8 | CLOCAL | CREAD | CRTSCTS),
              static_cast<tcflag_t>(CS8 | CLOCAL | CREAD | CRTSCTS));
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B2400));
  }
}

TEST(PosixLine, DevicesAndPortsThatCannotOpen) {
  testing::FakeEnv env;
  env.vars["DV_COM2"] = "/nonexistent/tty";
  EXPECT_EQ(PosixLine::device_path(env, 2), "/nonexistent/tty");
  // With no variable set, the path falls back to the system's serial devices, which count from 0:
  // port 3 is ttyS2.
  EXPECT_EQ(PosixLine::device_path(env, 3), "/dev/ttyS2");
  PosixLine line(env);
  int16_t status = 0;
  EXPECT_FALSE(line.open(2, 0, false, status));
  EXPECT_FALSE(line.open(0, 0, false, status));
  EXPECT_FALSE(line.is_open());
  // A line that is not open behaves as idle, not as lost: sending reports success, reading gives
  // -1 and the carrier is not reported gone.
  EXPECT_TRUE(line.send("x"));
  EXPECT_EQ(line.read_byte(), -1);
  EXPECT_FALSE(line.data_waiting());
  EXPECT_FALSE(line.carrier_lost());
}

TEST(PosixLine, DriverOwnedLineOverASocket) {
  int s[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  testing::FakeEnv env;
  // A socket carries both directions, so one descriptor serves as input and output.
  PosixLine line(env, s[1], s[1]);
  int16_t status = 0;
  ASSERT_TRUE(line.open(0, 0, true, status));
  EXPECT_EQ(status, 0x1954);

  ASSERT_EQ(::write(s[0], "xy", 2), 2);
  EXPECT_EQ(take(line, 2), "xy");
  EXPECT_TRUE(line.send("ok"));
  EXPECT_EQ(Pty::read_fd(s[0], 2), "ok");

  ASSERT_EQ(::write(s[0], "junk", 4), 4);
  // Makes sure there is input to discard; otherwise the check after clear_input() would prove
  // nothing.
  ASSERT_TRUE(line.data_waiting());
  line.clear_input();
  EXPECT_FALSE(line.data_waiting());

  ::close(s[0]);  // the board hangs up
  EXPECT_TRUE(line.carrier_lost());
  EXPECT_FALSE(line.send("x"));
  line.close();
  ::close(s[1]);
}

TEST(PosixLine, DriverOwnedOutputGoneIsCarrierLoss) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  testing::FakeEnv env;
  PosixLine line(env, in[0], out[1]);
  int16_t status = 0;
  ASSERT_TRUE(line.open(0, 0, true, status));
  // in[1] stays open for the whole test, so the input side never reaches its end and the loss seen
  // later can come only from the failed write.
  EXPECT_FALSE(line.carrier_lost());
  ::close(out[0]);
  // The write fails (SIGPIPE is ignored, or this test would not survive it).
  EXPECT_FALSE(line.send("x"));
  EXPECT_TRUE(line.carrier_lost());
  line.close();
  for (int fd : {in[0], in[1], out[1]}) ::close(fd);
}

TEST(PosixLine, DriverAbsentWhenADescriptorIsClosed) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  testing::FakeEnv env;
  PosixLine line(env, fds[0], fds[1]);
  // Preset to the value a successful open leaves, so the failing open has to overwrite it for the
  // check below to pass.
  int16_t status = 0x1954;
  EXPECT_FALSE(line.open(0, 0, true, status));
  EXPECT_NE(status, 0x1954);
  EXPECT_FALSE(line.is_open());
  ::close(fds[1]);
}

}  // namespace
}  // namespace dv::platform::posix
