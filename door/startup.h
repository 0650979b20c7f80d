// Door start-up: command line, configuration file, drop file, clocks, port.
#pragma once

#include <cstdint>

#include "door/door.h"

namespace dv::door {

void INITIALIZE(Door& d);
// The DOS version the door runs under (1.0 when the platform gives none).
struct DosVersion {
  int16_t major = 0;
  int16_t minor = 0;
};
DosVersion GETDOSV(Door& d);
// Opens the serial port on COMPORT as at start-up: through the driver-owned
// line when FOSSIL is 1 (showing "Fossil driver not initialized!" for 5
// seconds when it is missing), else the COM device. A COM device that cannot
// be opened is RuntimeError 68 ("Device unavailable").
void open_port(Door& d);

}  // namespace dv::door
