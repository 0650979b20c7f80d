// The door exit and the run-time error report.
#pragma once

#include <string>

#include "door/door.h"

namespace dv::door {

// Says goodbye ("Y"), writes the drop file back and ends the program by
// throwing platform::ProgramEnd. Never returns.
[[noreturn]] void EXIT_DOOR(Door& d, std::string mode);
// Shows the error, logs it to LINTEL.ERR and ends the program without writing
// the drop file. Never returns.
[[noreturn]] void ERRORS(Door& d, int errnum, int line);
// The program's exit code becomes `code`.
void SETERROR(Door& d, int code);

}  // namespace dv::door
