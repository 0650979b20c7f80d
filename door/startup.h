// Door start-up: command line, configuration file, drop file, clocks, port.
#pragma once

#include <cstdint>

#include "door/door.h"

namespace dv::door {

void INITIALIZE(Door& d);
void GETDOSV(Door& d, int16_t& major, int16_t& minor);

}  // namespace dv::door
