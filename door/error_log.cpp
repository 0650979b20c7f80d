/*
 * Builds the texts that describe a run-time error: two log records and one diagnostic line. The
 * records share number and stamp, so their spacing and date agree, and both end in CR LF. The
 * diagnostic has no line end and takes its wording from error_text. Nothing is written here; the
 * caller passes in the time and does the output.
 */
#include "door/error_log.h"

#include <cstdio>
#include <cstring>

#include "platform/basic.h"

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

// Numbers without a case of their own, such as 8 or 51, share the default text, so the result is
// never empty.
std::string error_text(int errnum) {
  switch (errnum) {
    case 1:
      return "NEXT without FOR";
    case 2:
      return "Syntax Error";
    case 3:
      return "RETURN without GOSUB";
    case 4:
      return "Out of DATA";
    case 5:
      return "Illegal Function Call";
    case 6:
      return "Overflow";
    case 7:
      return "Out of Memory";
    case 9:
      return "Subscript out of range";
    case 10:
      return "Duplicate Definition";
    case 11:
      return "Division by Zero";
    case 13:
      return "Type Mismatch";
    case 14:
      return "Out of String Space";
    case 24:
      return "Device Timeout";
    case 26:
      return "FOR without NEXT";
    case 29:
      return "WHILE without WEND";
    case 30:
      return "WEND without WHILE";
    case 50:
      return "FIELD overflow";
    case 52:
      return "Bad File Number";
    case 53:
      return "File not found";
    case 54:
      return "Bad File Mode";
    case 55:
      return "File already OPEN";
    case 57:
      return "Device I/O Error";
    case 58:
      return "File Already Exists";
    case 61:
      return "Disk Full";
    case 62:
      return "Input Past End";
    case 63:
      return "Bad record number";
    case 64:
      return "Bad file name";
    case 68:
      return "Device unavailable";
    case 70:
      return "Permission denied";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
    default:
      return "Undefined error";
  }
}

std::string error_record(int errnum, int line, const platform::DateTime& when) {
  // "Line" has no blank after it because number brings its own: 20 becomes " 20 ". For the same
  // reason two blanks follow the "#".
  return "Lintel: ERROR # " + number(errnum) + " in Line" + number(line) + stamp(when);
}

std::string resumed_error_record(int errnum, int line, const platform::DateTime& when) {
  return "Lintel: ERROR # " + number(errnum) + " AT LINE " + number(line) + stamp(when);
}

std::string error_diagnostic(int errnum, int line, const std::string& file, int system_error) {
  // std::to_string adds no blanks, unlike number in the log records.
  std::string text = "error " + std::to_string(errnum) + " (" + error_text(errnum) +
                     ") in section " + std::to_string(line);
  if (!file.empty()) text += ": " + file;
  // A system_error of 0 means no system reason is known, so the part is left out rather than
  // showing the system's text for success.
  if (system_error != 0) text += std::string(": ") + std::strerror(system_error);
  return text;
}

}  // namespace dv::door
