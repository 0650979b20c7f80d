// The machine's clock: local time of day, a monotonic clock and sleeping.
#pragma once

#include "platform/clock.h"

namespace dv::platform::posix {

class PosixClock : public Clock {
 public:
  // The local date and time from the system clock.
  DateTime now() const override;
  // CLOCK_MONOTONIC, in milliseconds.
  std::chrono::milliseconds monotonic() const override;
  // Sleeps the whole `duration`, resuming after signals.
  void sleep(std::chrono::milliseconds duration) override;
};

}  // namespace dv::platform::posix
