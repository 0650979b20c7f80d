#include "door/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace dv::door {

namespace {
// The PC's time-of-day counter ticks 1193182 / 65536 times a second.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

int16_t to16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
}  // namespace

int32_t TIMEX(Door& d) { return platform::seconds_of_day(d.p.clock.now()); }

void time_accounting(Door& d) {
  platform::DateTime now = d.p.clock.now();
  int timenow = now.hour * 60 + now.minute;
  if (timenow < d.st.DOOR_START_MIN) timenow += 1440;
  d.s.TIMENOW = to16(timenow);
  d.st.DOOR_MINS = to16(timenow - d.st.DOOR_START_MIN);
  int used = timenow - d.s.LOGONMINS;
  if (used < 0) used += 1440;
  d.s.TIMEUSED = to16(used);
  int left = d.s.TIME_LIMIT - d.s.TIME_DEBIT - d.st.DOOR_MINS - d.s.TIMEADJUST;
  d.s.TIMELEFT = to16(left < 1 ? 0 : left);
}

std::chrono::milliseconds session_end_due(Door& d) {
  constexpr int64_t kDayMs = 86'400'000;
  const platform::DateTime t = d.p.clock.now();
  const int32_t second = platform::seconds_of_day(t);
  const int64_t now_ms = int64_t{second} * 1000 + t.millisecond;
  // Idle time as the watchdog counts it: across midnight, and from now again
  // when the clock was set back.
  const int32_t lastkey = d.st.LASTKEY_SECS < 1 ? second : d.st.LASTKEY_SECS;
  int64_t idle_ms = ((now_ms - int64_t{lastkey} * 1000) % kDayMs + kDayMs) % kDayMs;
  if (idle_ms > kDayMs / 2) idle_ms = 0;
  const int32_t limit = d.st.TIMEOUT < 60 ? 300 : d.st.TIMEOUT;
  int64_t due = (int64_t{limit} + 1) * 1000 - idle_ms;
  // The minute in which fewer than 2 minutes are left.
  int timenow = t.hour * 60 + t.minute;
  if (timenow < d.st.DOOR_START_MIN) timenow += 1440;
  const int door_mins = timenow - d.st.DOOR_START_MIN;
  const int last = d.s.TIME_LIMIT - d.s.TIME_DEBIT - d.s.TIMEADJUST - 1;
  const int64_t into_minute = t.second * 1000 + t.millisecond;
  due = std::min(due, int64_t{last - door_mins} * 60'000 - into_minute);
  return std::chrono::milliseconds(std::max<int64_t>(due, 0));
}

void DE_LAY(Door& d, int seconds) {
  if (seconds <= 0) return;
  // A session whose lost carrier ends it at the next boundary pauses no more.
  if (d.st.carrier_event_raised) return;
  // 18 ticks for each second asked: a little under a second each.
  auto ms = std::llround(seconds * 18 * 1000.0 / kTicksPerSecond);
  d.p.clock.sleep(std::chrono::milliseconds(ms));
}

}  // namespace dv::door
