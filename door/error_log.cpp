#include "door/error_log.h"

#include <cstdio>
#include <cstring>

#include "platform/basic.h"
#include "platform/errors.h"

namespace dv::door {

namespace {

// A number as the log writes it: a blank (or the minus sign), the digits and
// a trailing blank.
std::string number(int v) { return platform::str(v) + " "; }

// " ON mm-dd-yyyy AT hh:mm:ss" CR LF.
std::string stamp(const platform::DateTime& t) {
  char buf[48];
  // The remainders bound the width of each field, so a normal date fills 28 characters of the
  // buffer.
  std::snprintf(buf, sizeof buf, " ON %02d-%02d-%04d AT %02d:%02d:%02d\r\n", t.month % 100,
                t.day % 100, t.year % 10000, t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

}  // namespace

std::string error_record(int errnum, int line, const platform::DateTime& when) {
  // "Line" has no blank after it because number brings its own: 20 becomes " 20 ". For the same
  // reason two blanks follow the "#".
  return "Lintel: ERROR # " + number(errnum) + " in Line" + number(line) + stamp(when);
}

std::string resumed_error_record(int errnum, int line, const platform::DateTime& when) {
  return "Lintel: ERROR # " + number(errnum) + " AT LINE " + number(line) + stamp(when);
}

std::string error_diagnostic(int errnum, int line, const std::string& file, int system_error) {
  std::string text = "error " + std::to_string(errnum) + " (" + platform::error_text(errnum) +
                     ") in section " + std::to_string(line);
  if (!file.empty()) text += ": " + file;
  if (system_error != 0) text += std::string(": ") + std::strerror(system_error);
  return text;
}

}  // namespace dv::door
