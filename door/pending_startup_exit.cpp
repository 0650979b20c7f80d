// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "door/exit.h"
#include "door/startup.h"
#include "door/watchdog.h"
#include "platform/errors.h"

namespace dv::door {
void EXIT_DOOR(Door& d, std::string) { throw platform::ProgramEnd{d.st.exit_code}; }
void ERRORS(Door&, int, int) { throw platform::ProgramEnd{1}; }
void SETERROR(Door& d, int code) { d.st.exit_code = code; }
void INITIALIZE(Door&) {}
void GETDOSV(Door& d, int16_t& major, int16_t& minor) {
  major = static_cast<int16_t>(d.p.dos_major);
  minor = static_cast<int16_t>(d.p.dos_minor);
}
int32_t TIMEX(Door& d) { return platform::seconds_of_day(d.p.clock.now()); }
void time_accounting(Door&) {}
}  // namespace dv::door
