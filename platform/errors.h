// Run-time errors and program ends, the two ways control leaves a flow early.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace dv::platform {

// The numbers of the run-time error table, which the error report, the log
// and the exit code show; error_text() gives each one's text.
enum class Error : int {
  kNextWithoutFor = 1,
  kSyntaxError = 2,
  kReturnWithoutGosub = 3,
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDuplicateDefinition = 10,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kForWithoutNext = 26,
  kWhileWithoutWend = 29,
  kWendWithoutWhile = 30,
  kFieldOverflow = 50,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The text of run-time error `number`: "File not found" for 53, "Undefined
// error" for a number the table does not hold.
std::string error_text(int number);

// The error a failed write is: 61 "Disk Full" when the system's reason
// `system_error` says the disk (or the user's quota, or the file-size limit)
// has no room, else 75 "Path/File access error".
Error write_error(int system_error);

// A run-time error with its number of the error table and the number of the
// program line or caller it arose in. The handler in force turns it into the
// error report. Where the error concerns a file it also names that file and
// the system's reason (an errno value, 0 when there is none), for the sysop's
// diagnostic line.
class RuntimeError : public std::exception {
 public:
  RuntimeError(Error number, int line, std::string file = {}, int system_error = 0)
      : number_(static_cast<int>(number)),
        line_(line),
        file_(std::move(file)),
        system_error_(system_error) {}
  int number() const { return number_; }
  int line() const { return line_; }
  void set_line(int line) { line_ = line; }
  const std::string& file() const { return file_; }
  int system_error() const { return system_error_; }
  const char* what() const noexcept override { return "run-time error"; }

 private:
  int number_;
  int line_;
  std::string file_;
  int system_error_;
};

// Thrown by the door exit and the error report once their work is done; it
// unwinds to main(), which returns the exit code. Never caught elsewhere.
struct ProgramEnd {
  int exit_code = 0;
};

}  // namespace dv::platform
