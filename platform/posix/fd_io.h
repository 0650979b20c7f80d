// Small helpers over file descriptors, shared by the line, the keyboard and
// the waiter: errors are read here once and turned into plain results.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace dv::platform::posix {

// What poll() reports for `fd` after waiting up to `timeout_ms` for
// `events`: the revents bits, 0 on a timeout or an interrupted wait.
short poll_fd(int fd, short events, int timeout_ms);

// True when `revents` says the other side is gone.
inline bool hung_up(short revents) { return (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0; }

// The result of one read.
enum class ReadResult { kData, kNothing, kEnd };

// Appends what one read() of at most `max` bytes returns to `out`, retrying
// on EINTR: kData when bytes came, kNothing when none are waiting, kEnd at end
// of file or on an error that ends the descriptor (EIO after a hang-up).
ReadResult read_some(int fd, std::string& out, size_t max);

// Opens `path` with `flags` | O_CLOEXEC, retrying on EINTR; -1 on failure.
int open_retry(const char* path, int flags);

}  // namespace dv::platform::posix
