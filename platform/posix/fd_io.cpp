/*
 * Puts poll(), read() and open() behind plain results, so that callers need not look at errno for
 * reads; an interrupted read or open is tried again, an interrupted poll comes back as 0.
 */
#include "platform/posix/fd_io.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace dv::platform::posix {

short poll_fd(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  int n = ::poll(&p, 1, timeout_ms);
  return n > 0 ? p.revents : 0;
}

ReadResult read_some(int fd, std::string& out, size_t max) {
  char buf[512];
  // A larger `max` is capped by the stack buffer: 2000 still reads at most 512.
  if (max > sizeof buf) max = sizeof buf;
  for (;;) {
    ssize_t n = ::read(fd, buf, max);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
      return ReadResult::kData;
    }
    if (n == 0) return ReadResult::kEnd;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return ReadResult::kNothing;
    return ReadResult::kEnd;
  }
}

int open_retry(const char* path, int flags) {
  for (;;) {
    int fd = ::open(path, flags | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace dv::platform::posix
