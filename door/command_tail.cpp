/*
 * Upper-cases the door's command tail and searches it for switches, so letter case never matters.
 * parse_command_tail cuts off the first word as the file name and hands the rest to number_switch.
 * is_local_tail looks at the whole text, first word included, and upper-cases for itself because
 * the exit calls it with the raw tail.
 */
#include "door/command_tail.h"

#include <algorithm>
#include <cctype>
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

namespace {

// The number after `name` ("/H", "/N"; blanks between allowed), or -1 when
// none follows.
int number_switch(const std::string& switches, const std::string& name) {
  // A match without a number is passed over, so "/NX /N 3" still gives 3.
  for (size_t at = switches.find(name); at != std::string::npos;
       at = switches.find(name, at + 2)) {
    size_t digits = switches.find_first_not_of(' ', at + 2);
    if (digits == std::string::npos || !std::isdigit(static_cast<unsigned char>(switches[digits])))
      continue;
    size_t end = switches.find_first_not_of("0123456789", digits);
    // Capped before the cast, since a double beyond int's range has no defined conversion.
    return static_cast<int>(
        std::min(platform::val(switches.substr(digits, end - digits)), 1e9));
  }
  return -1;
}

}  // namespace

CommandTail parse_command_tail(const std::string& tail, const std::string& irq_env) {
  CommandTail out;
  // Leading blanks go first, or the file name would come out empty.
  const std::string text = platform::upper(platform::ltrim(tail));
  const size_t blank = text.find(' ');
  const std::string switches = blank == std::string::npos ? "" : text.substr(blank);
  out.param = platform::trim(text.substr(0, blank));
  if (switches.find_first_of("/*") != std::string::npos) {
    double v = 0;
    if (switches.find("%IRQ%") != std::string::npos) {
      v = platform::val(irq_env);
    } else {
      // Only the first slash counts: "/5 /FD" gives 5.
      size_t slash = switches.find('/');
      if (slash != std::string::npos) v = platform::val(switches.substr(slash + 1, 2));
    }
    out.irq = platform::round_int16(v);
  }
  out.fossil = switches.find("/FD") != std::string::npos;
  out.handle = number_switch(switches, "/H");
  out.node = number_switch(switches, "/N");
  out.utf8 = switches.find("/UTF8") != std::string::npos;
  out.local = is_local_tail(text);
  return out;
}

}  // namespace dv::door
