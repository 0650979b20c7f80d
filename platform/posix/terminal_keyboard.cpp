/*
 * Polls a terminal descriptor without waiting and passes what arrived through a decoder, which
 * then gives out the keys.
 */
#include "platform/posix/terminal_keyboard.h"

#include "platform/posix/fd_io.h"

namespace dv::platform::posix {

std::string TerminalKeyboard::read_key() {
  auto now = clock_.monotonic();
  if (!decoder_.has_key() && !gone_) {
    short r = poll_fd(fd_, POLLIN, 0);
    std::string bytes;
    // Data is taken before a hang-up is considered, so bytes sent just before the terminal went
    // are still decoded.
    if (r & POLLIN) {
      if (read_some(fd_, bytes, 64) == ReadResult::kEnd) gone_ = true;
    } else if (hung_up(r)) {
      gone_ = true;
    }
    decoder_.feed(bytes, now);
  }
  decoder_.expire(now);
  return decoder_.next();
}

std::optional<std::chrono::milliseconds> TerminalKeyboard::pending_deadline() const {
  if (decoder_.has_key()) return clock_.monotonic();
  return decoder_.deadline();
}

}  // namespace dv::platform::posix
