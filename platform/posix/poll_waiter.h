// Waiting in poll() on the caller's line and the sysop's keyboard.
#pragma once

#include <signal.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/posix/line_descriptors.h"
#include "platform/posix/wait_hooks.h"
#include "platform/waiter.h"

namespace dv::platform::posix {

class PollWaiter : public Waiter {
 public:
  static constexpr std::chrono::milliseconds kMaxSlice{1000};

  // `line` as the door sees it, its descriptors, the keyboard and the clock
  // must outlive the waiter. `max_slice` bounds a single wait on a line whose
  // hang-up the kernel does not report.
  PollWaiter(Line& line, const LineDescriptors& descriptors, Keyboard& keyboard,
             const Clock& clock, std::chrono::milliseconds max_slice = kMaxSlice)
      : line_(line),
        descriptors_(descriptors),
        keyboard_(keyboard),
        clock_(clock),
        max_slice_(max_slice) {}

  // Returns at once when the line holds a received byte or has lost its
  // carrier; else waits until a byte or a key may be waiting, a descriptor
  // hangs up, the keyboard's pending deadline passes, a hang-up signal
  // arrives or `timeout` ends. On a line that reports its own hang-up
  // nothing else wakes it; elsewhere a single wait lasts at most the
  // maximum slice, so that a carrier drop the kernel does not report is
  // still noticed promptly.
  void wait(std::chrono::milliseconds timeout) override;

  // Runs `hooks` (which must outlive the waiter; null for none) around every
  // wait, a wait that returns at once included.
  void around_waits(const WaitHooks* hooks) { hooks_ = hooks; }

 private:
  // The wait, with hang-up signals blocked; `poll_mask` is the signal mask
  // the poll runs under.
  void wait_with(std::chrono::milliseconds timeout, const sigset_t& poll_mask);

  Line& line_;
  const LineDescriptors& descriptors_;
  Keyboard& keyboard_;
  const Clock& clock_;
  std::chrono::milliseconds max_slice_;
  const WaitHooks* hooks_ = nullptr;
};

}  // namespace dv::platform::posix
