#include "platform/posix/poll_waiter.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/signals.h"

namespace dv::platform::posix {

using std::chrono::milliseconds;

void PollWaiter::wait(milliseconds timeout) {
  // A byte already read from the line, or a lost carrier, needs no waiting.
  // Looking at the carrier may read what the kernel holds into the line's
  // own buffer, where poll() cannot see it: look at the buffer afterwards.
  if (line_.is_open() && (line_.carrier_lost() || line_.data_waiting())) return;
  milliseconds start = clock_.monotonic();
  milliseconds until = start + std::clamp(timeout, milliseconds(0), max_slice_);
  if (auto due = keyboard_.pending_deadline()) until = std::min(until, *due);

  pollfd fds[2];
  nfds_t n = 0;
  for (int fd : {line_.wait_fd(), keyboard_.wait_fd()})
    if (fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};

  for (;;) {
    milliseconds left = until - clock_.monotonic();
    if (left <= milliseconds(0)) return;
    int r = ::poll(fds, n, static_cast<int>(left.count()));
    if (r >= 0) return;  // readable, hung up or timed out
    if (errno != EINTR || hangup_signalled()) return;
  }
}

}  // namespace dv::platform::posix
