#include "league/report.h"

#include "league/roster.h"

namespace dv::league {

std::string printable(std::string_view text) {
  std::string s;
  for (char c : text) s += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
  return s;
}

void Report::note(std::string_view text) { log(printable(text)); }

void Report::problem(std::string_view text) {
  ++problems_;
  std::string line = printable(text);
  log(line);
  if (to_stderr_) to_stderr_(line);
}

void Report::log(const std::string& text) {
  // A log that cannot be written must not stop the exchange; the problem
  // still reaches standard error.
  files_.append(kLogFile, time_text(clock_.now()) + " " + text + "\r\n");
}

}  // namespace dv::league
