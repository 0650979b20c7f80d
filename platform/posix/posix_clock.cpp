#include "platform/posix/posix_clock.h"

#include <time.h>

#include <cerrno>

namespace dv::platform::posix {

DateTime PosixClock::now() const {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  return DateTime{local.tm_year + 1900,
                  local.tm_mon + 1,
                  local.tm_mday,
                  local.tm_hour,
                  local.tm_min,
                  local.tm_sec,
                  static_cast<int>(ts.tv_nsec / 1000000)};
}

std::chrono::milliseconds PosixClock::monotonic() const {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::milliseconds(ts.tv_sec * 1000LL + ts.tv_nsec / 1000000);
}

void PosixClock::sleep(std::chrono::milliseconds duration) {
  if (duration.count() <= 0) return;
  AroundWait around(hooks_);
  // A relative sleep resumed with what remains: a signal does not cut it
  // short, and a sped-up clock in the tests speeds it up as well.
  timespec left{static_cast<time_t>(duration.count() / 1000),
                static_cast<long>(duration.count() % 1000) * 1000000L};
  while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

}  // namespace dv::platform::posix
