// The session clocks and the carrier, inactivity and time-limit watchdogs.
#pragma once

#include <cstdint>

#include "door/door.h"

namespace dv::door {

// Seconds of the current day.
int32_t TIMEX(Door& d);
// Recomputes TIMENOW, DOOR_MINS, TIMEUSED and TIMELEFT.
void time_accounting(Door& d);
void KEYTIMER(Door& d, int32_t& lastkey);
void CARRIER(Door& d);

}  // namespace dv::door
