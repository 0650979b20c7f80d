#include "platform/posix/poll_waiter.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/posix/signals.h"

namespace dv::platform::posix {

using std::chrono::milliseconds;

namespace {

// The longest single wait on a line that reports its own hang-up: nothing
// needs looking at in between, so only the timeout given bounds it.
constexpr milliseconds kLongestWait = std::chrono::hours(24);

timespec as_timespec(milliseconds ms) {
  return timespec{static_cast<time_t>(ms.count() / 1000),
                  static_cast<long>(ms.count() % 1000) * 1000000L};
}

}  // namespace

void PollWaiter::wait(milliseconds timeout) {
  AroundWait around(hooks_);
  // A hang-up signal arriving between the look at the carrier and the poll
  // would otherwise sleep until the timeout: it is held back over the look
  // and let in by the poll itself.
  sigset_t hangups, before;
  sigemptyset(&hangups);
  sigaddset(&hangups, SIGHUP);
  sigaddset(&hangups, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &hangups, &before);
  wait_with(timeout, before);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void PollWaiter::wait_with(milliseconds timeout, const sigset_t& poll_mask) {
  // A byte already read from the line, or a lost carrier, needs no waiting.
  // Looking at the carrier may read what the kernel holds into the line's
  // own buffer, where poll() cannot see it: look at the buffer afterwards.
  if (line_.is_open() && (line_.carrier_lost() || line_.data_waiting())) return;
  // Where the kernel would not tell of a lost carrier, the wait is cut into
  // slices so that the carrier is looked at now and then.
  const milliseconds longest = descriptors_.reports_hangup() ? kLongestWait : max_slice_;
  milliseconds start = clock_.monotonic();
  milliseconds until = start + std::clamp(timeout, milliseconds(0), longest);
  if (auto due = keyboard_.pending_deadline()) until = std::min(until, *due);

  // The output, where it is a descriptor of its own, is watched for its
  // hang-up alone (no events asked: poll() reports a hang-up regardless).
  pollfd fds[3];
  nfds_t n = 0;
  if (int fd = descriptors_.wait_fd(); fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};
  if (int fd = descriptors_.hangup_fd(); fd >= 0) fds[n++] = pollfd{fd, 0, 0};
  if (int fd = keyboard_.wait_fd(); fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};

  for (;;) {
    milliseconds left = until - clock_.monotonic();
    if (left <= milliseconds(0)) return;
    const timespec ts = as_timespec(left);
    int r = ::ppoll(fds, n, &ts, &poll_mask);
    if (r >= 0) return;  // readable, hung up or timed out
    if (errno != EINTR || hangup_signalled()) return;
  }
}

}  // namespace dv::platform::posix
