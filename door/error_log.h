// The records of the error log LINTEL.ERR and the sysop's diagnostic line of a run-time error.
#pragma once

#include <string>

#include "platform/clock.h"

namespace dv::door {

// "Lintel: ERROR #  53  in Line 20  ON 01-15-1993 AT 09:05:00" CR LF: the
// record of the error report.
std::string error_record(int errnum, int line, const platform::DateTime& when);
// "Lintel: ERROR #  53  AT LINE  20  ON ..." CR LF: the record the exit writes
// for an error the game resumed after.
std::string resumed_error_record(int errnum, int line, const platform::DateTime& when);

// The sysop's diagnostic line of run-time error `errnum` in section `line`:
// "error 53 (File not found) in section 30", then ": " and `file` where the
// error concerns one, then ": " and the system's text of `system_error`
// where there is one.
std::string error_diagnostic(int errnum, int line, const std::string& file, int system_error);

}  // namespace dv::door
