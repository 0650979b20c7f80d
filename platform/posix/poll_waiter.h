// Waiting in poll() on the caller's line and the sysop's keyboard.
#pragma once

#include <chrono>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/waiter.h"

namespace dv::platform::posix {

class PollWaiter : public Waiter {
 public:
  // The three must outlive the waiter.
  PollWaiter(Line& line, Keyboard& keyboard, const Clock& clock)
      : line_(line), keyboard_(keyboard), clock_(clock) {}

  // Returns at once when the line holds a received byte; else waits until a
  // byte or a key may be waiting, a descriptor hangs up, the keyboard's
  // pending deadline passes, a hang-up signal arrives or `timeout` ends. A
  // single wait lasts at most kMaxSlice, so that a carrier drop the kernel
  // does not report is still noticed promptly.
  void wait(std::chrono::milliseconds timeout) override;

  static constexpr std::chrono::milliseconds kMaxSlice{1000};

 private:
  Line& line_;
  Keyboard& keyboard_;
  const Clock& clock_;
};

}  // namespace dv::platform::posix
