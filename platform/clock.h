// The time of day, the date and waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace dv::platform {

// A local date and time of day.
struct DateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual DateTime now() const = 0;
  // A steadily increasing time, for measuring waits and timeouts.
  virtual std::chrono::milliseconds monotonic() const = 0;
  // Waits for `duration` (the fake advances its time instantly).
  virtual void sleep(std::chrono::milliseconds duration) = 0;
  // Waits for something the system reports, for at most `bound` of this
  // clock: `wait_for` blocks in the system for at most the time it is given
  // and says whether what it waited for came. This clock's time is the
  // machine's, so it is handed the whole bound; a clock of its own time (a
  // test's) lets its time pass instead and hands it none.
  virtual bool block(std::chrono::milliseconds bound,
                     const std::function<bool(std::chrono::milliseconds)>& wait_for) {
    return wait_for(bound);
  }
};

// Seconds since midnight of `t`.
inline int32_t seconds_of_day(const DateTime& t) {
  return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace dv::platform
