// The two status rows under the session window: the caller's line, name,
// times and counters, or the sysop's help line in their place.
#pragma once

#include "door/door.h"

namespace dv::door {

void STATUSLINE(Door& d);
void HOME(Door& d);

}  // namespace dv::door
