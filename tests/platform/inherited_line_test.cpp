// The line as an inherited descriptor: a board's TCP socket on loopback.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/posix/posix_line.h"
#include "tests/testing/fakes.h"
#include "tests/testing/pty.h"

namespace dv::platform::posix {
namespace {

using testing::Pty;

// A connected pair of TCP sockets on loopback: the board's end (handed to
// the door) and the caller's.
struct TcpPair {
  int door = -1, caller = -1;
  TcpPair() {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    caller = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(caller, reinterpret_cast<sockaddr*>(&a), len) == 0)
      door = ::accept(listener, nullptr, nullptr);
    ::close(listener);
  }
  ~TcpPair() {
    for (int fd : {door, caller})
      if (fd >= 0) ::close(fd);
  }
};

// Polls `line` until its carrier is lost or two seconds pass.
bool carrier_lost_soon(PosixLine& line) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
    if (line.carrier_lost()) return true;
    pollfd p{line.wait_fd(), POLLIN, 0};
    ::poll(&p, 1, 50);
  }
  return false;
}

struct InheritedLine : ::testing::Test {
  void SetUp() override { ASSERT_GE(pair.door, 0); }
  bool open_on(int fd, bool fossil = false) {
    LineOptions o;
    o.descriptor = fd;
    line.set_options(o);
    int16_t status = 0;
    return line.open(1, 0, fossil, status);
  }
  TcpPair pair;
  testing::FakeEnv env;  // no DV_COM1: only the descriptor can be the line
  PosixLine line{env};
};

TEST_F(InheritedLine, IsTheLineAndStaysTheBoards) {
  EXPECT_TRUE(line.is_socket(pair.door));
  EXPECT_FALSE(line.is_socket(-1));
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  EXPECT_FALSE(line.is_socket(p[0]));
  ::close(p[0]);
  ::close(p[1]);

  ASSERT_TRUE(open_on(pair.door));
  ASSERT_EQ(::write(pair.caller, "hi\r", 3), 3);
  std::string got;
  for (int i = 0; i < 20 && got.size() < 3; ++i) {
    pollfd p{line.wait_fd(), POLLIN, 0};
    if (!line.data_waiting()) ::poll(&p, 1, 100);
    for (int b = line.read_byte(); b >= 0; b = line.read_byte()) got += static_cast<char>(b);
  }
  EXPECT_EQ(got, "hi\r");
  EXPECT_TRUE(line.send("\xCD\xFF"));
  EXPECT_EQ(Pty::read_fd(pair.caller, 2), "\xCD\xFF");

  // Closing and opening again (the idle refresh) keeps the connection.
  line.close();
  EXPECT_NE(::fcntl(pair.door, F_GETFD), -1);
  ASSERT_TRUE(open_on(pair.door));
  EXPECT_FALSE(line.carrier_lost());
  EXPECT_TRUE(line.send("ok"));
  EXPECT_EQ(Pty::read_fd(pair.caller, 2), "ok");
}

TEST_F(InheritedLine, PeerClosingIsCarrierLoss) {
  ASSERT_TRUE(open_on(pair.door));
  ::close(pair.caller);
  pair.caller = -1;
  EXPECT_TRUE(carrier_lost_soon(line));
}

TEST_F(InheritedLine, ResetIsCarrierLoss) {
  ASSERT_TRUE(open_on(pair.door));
  linger l{1, 0};  // closing with a zero linger sends a reset
  ASSERT_EQ(::setsockopt(pair.caller, SOL_SOCKET, SO_LINGER, &l, sizeof l), 0);
  ::close(pair.caller);
  pair.caller = -1;
  EXPECT_TRUE(carrier_lost_soon(line));
  EXPECT_FALSE(line.send("x"));
}

TEST_F(InheritedLine, DroppingDtrHangsUp) {
  ASSERT_TRUE(open_on(pair.door, true));
  line.set_dtr(false);
  char c;
  EXPECT_EQ(::read(pair.caller, &c, 1), 0);  // the caller sees the end
  EXPECT_TRUE(line.carrier_lost());
}

TEST_F(InheritedLine, ClosedDescriptorDoesNotOpen) {
  int fd = ::dup(pair.door);
  ::close(fd);
  EXPECT_FALSE(open_on(fd));
  EXPECT_FALSE(line.is_open());
}

}  // namespace
}  // namespace dv::platform::posix
