// A pipe whose reads never block, for tests of what is written to a
// descriptor.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace dv::testing {

struct Pipe {
  Pipe() { EXPECT_EQ(::pipe2(fd, O_NONBLOCK), 0); }
  ~Pipe() {
    ::close(fd[0]);
    ::close(fd[1]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  // What waits to be read, up to 256 bytes; "" when nothing does.
  std::string drain() const {
    char buf[256];
    ssize_t n = ::read(fd[0], buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  }
  int fd[2] = {-1, -1};  // the read end, the write end
};

}  // namespace dv::testing
