/*
 * Turns the settings words, the drop file and the command tail into the options for the caller's
 * line: one source supplies the descriptor and settles whether it counts as a socket, then the
 * words adjust telnet and UTF-8 on top of that.
 */
#include "door/line_setup.h"

#include <sstream>

#include "door/command_tail.h"
#include "platform/basic.h"

namespace dv::door {

namespace {
constexpr int16_t kSerial = 1;
constexpr int16_t kTelnet = 2;
}  // namespace

LineSettings parse_line_settings(const std::string& text) {
  LineSettings out;
  std::istringstream words(platform::upper(text));
  std::string word;
  while (words >> word) {
    if (word == "UTF8" || word == "UTF-8") out.utf8 = true;
    if (word == "RAW") out.raw = true;
    if (word == "TELNET") out.telnet = true;
    if (word == "NEGOTIATE") out.negotiate = true;
    if (word == "HEADLESS") out.headless = true;
  }
  return out;
}

platform::LineOptions line_options(const Door& d) {
  const CommandTail tail = parse_command_tail(d.p.command_tail, "");
  const LineSettings settings = parse_line_settings(d.st.LINE_SETTINGS);
  platform::LineOptions o;
  bool socket = false;
  if (tail.handle >= 0) {
    o.descriptor = tail.handle;
    socket = true;
  } else if (dropfile::format_coded(d.s.SYSTEM_FILE).hands_over_line && d.s.COMMHANDLE >= 0 &&
             (d.s.COMMTYPE == kSerial || d.s.COMMTYPE == kTelnet)) {
    o.descriptor = d.s.COMMHANDLE;
    socket = d.s.COMMTYPE == kTelnet;
  }
  // TELNET wins over RAW when both words are given: RAW only cancels the default for sockets, and
  // a serial descriptor stays plain unless TELNET asks otherwise.
  o.telnet = settings.telnet || (socket && !settings.raw);
  o.negotiate = o.telnet && settings.negotiate;
  o.utf8 = settings.utf8 || tail.utf8;
  return o;
}

}  // namespace dv::door
