#include "door/command_tail.h"

#include <sstream>

#include "platform/basic.h"

namespace dv::door {

bool is_local_tail(const std::string& tail) {
  std::istringstream words(platform::upper(tail));
  std::string word;
  while (words >> word)
    if (word == "LOCAL") return true;
  return false;
}

CommandTail parse_command_tail(const std::string& tail, const std::string& irq_env) {
  CommandTail out;
  const std::string text = platform::upper(platform::ltrim(tail));
  const size_t blank = text.find(' ');
  const std::string switches = blank == std::string::npos ? "" : text.substr(blank);
  out.param = platform::trim(text.substr(0, blank));
  if (switches.find_first_of("/*") != std::string::npos) {
    double v = 0;
    if (switches.find("%IRQ%") != std::string::npos) {
      v = platform::val(irq_env);
    } else {
      size_t slash = switches.find('/');
      if (slash != std::string::npos) v = platform::val(switches.substr(slash + 1, 2));
    }
    out.irq = platform::round_int16(v);
  }
  out.fossil = switches.find("/FD") != std::string::npos;
  out.local = is_local_tail(text);
  return out;
}

}  // namespace dv::door
