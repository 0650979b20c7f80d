// LEAGUE.LOG, the league's log in the game directory, and the sysop's
// standard error: every step worth knowing goes to the log with its time;
// every problem goes to standard error as well.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kLogFile = "LEAGUE.LOG";

class Report {
 public:
  // `to_stderr` receives each problem's text (without a line end).
  Report(platform::Files& files, platform::Clock& clock,
         std::function<void(const std::string&)> to_stderr)
      : files_(files), clock_(clock), to_stderr_(std::move(to_stderr)) {}
  // A line for the log only.
  void note(std::string_view text);
  // A line for the log and standard error.
  void problem(std::string_view text);
  int problems() const { return problems_; }

 private:
  void log(const std::string& text);
  platform::Files& files_;
  platform::Clock& clock_;
  std::function<void(const std::string&)> to_stderr_;
  int problems_ = 0;
};

// `text` with every control character shown as "?", so that a file name or
// a packet's text can never move the sysop's cursor or split a log line.
std::string printable(std::string_view text);

}  // namespace dv::league
