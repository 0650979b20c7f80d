// The machine's clock: local time of day, a monotonic clock and sleeping.
#pragma once

#include "platform/clock.h"
#include "platform/posix/wait_hooks.h"

namespace dv::platform::posix {

class PosixClock : public Clock {
 public:
  // The local date and time from the system clock.
  DateTime now() const override;
  // CLOCK_MONOTONIC, in milliseconds.
  std::chrono::milliseconds monotonic() const override;
  // Sleeps the whole `duration`, resuming after signals.
  void sleep(std::chrono::milliseconds duration) override;

  // Runs `hooks` (which must outlive the clock; null for none) around every
  // sleep.
  void around_sleeps(const WaitHooks* hooks) { hooks_ = hooks; }

 private:
  const WaitHooks* hooks_ = nullptr;
};

}  // namespace dv::platform::posix
