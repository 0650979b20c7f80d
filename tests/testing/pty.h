// A pseudo-terminal pair for the tests of the real line and keyboard: the
// test plays the caller (or the sysop's terminal) on the master side. The
// reads with a deadline serve sockets and pipes too, without a pty.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace dv::testing {

struct Pty {
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
      slave = ::ptsname(master);
  }
  ~Pty() { hang_up(); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // The other side hangs up: the master is closed.
  void hang_up() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  bool write(const std::string& bytes) const {
    return ::write(master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Up to `n` bytes from the master, waiting at most two seconds for them.
  std::string read(size_t n) const { return read_fd(master, n); }
  // What the master reads until `needle` shows, waiting at most two seconds.
  std::string read_until(const std::string& needle) const {
    return read_fd(master, 1 << 16, needle);
  }

  // Up to `n` bytes from `fd` (or until `needle` shows), waiting at most two
  // seconds for them.
  static std::string read_fd(int fd, size_t n, const std::string& needle = "") {
    std::string got;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (got.size() < n && std::chrono::steady_clock::now() < until) {
      if (!needle.empty() && got.find(needle) != std::string::npos) break;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN)) continue;
      char buf[256];
      ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) break;
      got.append(buf, static_cast<size_t>(r));
    }
    return got;
  }

  int master = -1;
  std::string slave;
};

// Every setting of terminal `fd` as text ("none" when it has none), to
// compare before and after.
inline std::string tty_settings(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return "none";
  std::string text = std::to_string(t.c_iflag) + " " + std::to_string(t.c_oflag) + " " +
                     std::to_string(t.c_cflag) + " " + std::to_string(t.c_lflag) + " " +
                     std::to_string(::cfgetispeed(&t)) + " " +
                     std::to_string(::cfgetospeed(&t));
  for (cc_t c : t.c_cc) text += " " + std::to_string(c);
  return text;
}

// Up to `n` bytes received on a real `line` (one that tells the descriptor to
// wait on), waiting at most two seconds for them.
template <typename RealLine>
std::string take(RealLine& line, size_t n) {
  std::string got;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (got.size() < n && std::chrono::steady_clock::now() < until) {
    if (line.data_waiting()) {
      got += static_cast<char>(line.read_byte());
      continue;
    }
    pollfd p{line.wait_fd(), POLLIN, 0};
    ::poll(&p, 1, 100);
  }
  return got;
}

}  // namespace dv::testing
