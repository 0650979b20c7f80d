// The door exit and the run-time error report.
#pragma once

#include <string>

#include "door/door.h"
#include "platform/errors.h"

namespace dv::door {

// Says goodbye ("Y"), writes the drop file back and ends the program by
// throwing platform::ProgramEnd. Never returns.
[[noreturn]] void EXIT_DOOR(Door& d, std::string mode);
// Shows the error, logs it to LINTEL.ERR and ends the program without writing
// the drop file. Never returns.
[[noreturn]] void ERRORS(Door& d, platform::Error errnum, int line);
// ERRORS for run-time error `e` in section `line`; the sysop's diagnostic
// line also names the file `e` concerns and the system's reason.
[[noreturn]] void ERRORS(Door& d, const platform::RuntimeError& e, int line);
// One line for the sysop on the program's standard error, where that is
// neither the caller's line nor the sysop's screen.
void tell_sysop(Door& d, const std::string& text);
// The program's exit code becomes `code`.
void SETERROR(Door& d, int code);

}  // namespace dv::door
