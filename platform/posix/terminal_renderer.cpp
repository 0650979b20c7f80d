#include "platform/posix/terminal_renderer.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace dv::platform {

void TerminalRenderer::render(const Screen& screen) {
  if (gone_) return;
  int rows = 0;
  int cols = 0;
  terminal_size(rows, cols);
  // After a render cut short the painter draws everything again, starting
  // with an escape sequence, which ends any sequence the cut left open.
  cut_ = !send(painter_.paint(screen, rows, cols), !cut_);
  if (cut_) painter_.invalidate();
}

void TerminalRenderer::bell() {
  if (!gone_) send("\a", false);
}

void TerminalRenderer::release() {
  if (gone_) return;
  int rows = 0;
  int cols = 0;
  terminal_size(rows, cols);
  cut_ = !send(painter_.release(rows), true);
  if (cut_) painter_.invalidate();
}

void TerminalRenderer::terminal_size(int& rows, int& cols) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  } else {
    // Not a terminal that knows its size (a pipe, a log): the full screen.
    rows = kScreenRows;
    cols = kScreenCols;
  }
}

bool TerminalRenderer::send(std::string_view bytes, bool wait_when_full) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // While renders keep being dropped they do not wait, so that a stalled
      // terminal does not slow the door down.
      if (!wait_when_full) return false;
      pollfd p{fd_, POLLOUT, 0};
      int ready;
      do {
        ready = poll(&p, 1, static_cast<int>(drain_wait_.count()));
      } while (ready < 0 && errno == EINTR);
      if (ready > 0 && (p.revents & POLLOUT)) continue;
      return false;  // still full: this render is dropped
    }
    gone_ = true;  // EIO, EBADF, EPIPE, ...: the terminal is gone
    return false;
  }
  return true;
}

}  // namespace dv::platform
