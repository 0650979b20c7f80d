// The carrier, inactivity and time-limit watchdogs.
#pragma once

#include <chrono>
#include <cstdint>

#include "door/door.h"

namespace dv::door {

// The inactivity and time-limit watchdog and the idle line refresh (once in
// each refresh window of an idle period); ends the session through EXIT_DOOR
// when the caller idled too long or ran out of time. `now` is the second of
// the day the caller's pass read, so that every step of one pass of the
// input loop sees the same time.
void KEYTIMER(Door& d, int32_t& lastkey, int32_t now);
// The same at the current second.
void KEYTIMER(Door& d, int32_t& lastkey);
// The carrier-loss handling: ends the session ("N") or carries on locally.
void CARRIER(Door& d);
// A statement boundary: runs CARRIER when a send raised the carrier-loss
// event, and ends the session by its inactivity or time limit when a send
// gave up on a caller who stopped taking the door's bytes. The input loop
// calls it, and so does whatever must not go on for a caller who is gone:
// the exit and the error report, the sysop's shell, and the game before it
// takes its files' lock.
void check_carrier(Door& d);

// Seconds from the second of the day `from` to `now`, counting across
// midnight. When the clock was set back (the count would exceed twelve
// hours), `from` becomes `now` and 0 is returned, so that measuring restarts.
int32_t elapsed_since(int32_t& from, int32_t now);
// How long the input loop may wait before KEYTIMER next has work to do (the
// inactivity limit or the start of a line refresh window); 0 when now, as
// it is once the time accounting finds the caller's time run out.
std::chrono::milliseconds keytimer_due(Door& d, int32_t lastkey);
// The time from now until the second of the day `second` (taken modulo one
// day) begins; 0 when it is the current second.
std::chrono::milliseconds until_second(Door& d, int32_t second);

}  // namespace dv::door
