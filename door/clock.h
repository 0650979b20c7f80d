// The session clocks: seconds of the day, the time accounting and the
// whole-second pause.
#pragma once

#include <chrono>
#include <cstdint>

#include "door/door.h"

namespace dv::door {

// Seconds of the current day.
int32_t TIMEX(Door& d);
// Recomputes TIMENOW, DOOR_MINS, TIMEUSED and TIMELEFT.
void time_accounting(Door& d);
// How long from now until the inactivity limit (counted from LASTKEY_SECS)
// or the caller's time would end the session, as the watchdog counts them;
// 0 when one of them is due already.
std::chrono::milliseconds session_end_due(Door& d);
// Waits `seconds` times 18 ticks of the 18.2-a-second PC clock.
void DE_LAY(Door& d, int seconds);

}  // namespace dv::door
