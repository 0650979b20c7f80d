// Run-time errors and program ends, the two ways control leaves a flow early.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace dv::platform {

// A run-time error with the number of the error table (53 "File not found",
// 62 "Input Past End", ...) and the number of the program line or caller it
// arose in. The handler in force turns it into the error report. Where the
// error concerns a file it also names that file and the system's reason (an
// errno value, 0 when there is none), for the sysop's diagnostic line.
class RuntimeError : public std::exception {
 public:
  RuntimeError(int number, int line, std::string file = {}, int system_error = 0)
      : number_(number), line_(line), file_(std::move(file)), system_error_(system_error) {}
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
