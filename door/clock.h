// The session clocks: seconds of the day, the time accounting and the
// whole-second pause.
#pragma once

#include <cstdint>

#include "door/door.h"

namespace dv::door {

// Seconds of the current day.
int32_t TIMEX(Door& d);
// Recomputes TIMENOW, DOOR_MINS, TIMEUSED and TIMELEFT.
void time_accounting(Door& d);
// Waits `seconds` times 18 ticks of the 18.2-a-second PC clock.
void DE_LAY(Door& d, int seconds);

}  // namespace dv::door
