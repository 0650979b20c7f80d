// GTUSER.BBS: one line of blank-separated fields, read only.
#include <algorithm>

#include "dropfile/dropfiles.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

// The security level of the line's first character.
int32_t level_of_code(char c) {
  if (c >= '0' && c <= '9') return 110 - c;
  if (c >= 'A' && c <= 'Z') return 117 - c;
  if (c >= 'a' && c <= 'z') return 123 - c;
  return 63;
}

// The 0-based position of the next blank at or after `from`; a line with too
// few blanks gives the end of the line, so the missing fields are empty.
size_t blank_from(const std::string& line, size_t from) {
  size_t at = from < line.size() ? line.find(' ', from) : std::string::npos;
  return at == std::string::npos ? line.size() : at;
}

}  // namespace

void GETGTUSER(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kGtuser;
  CHECKSYSLOC(p, s.SYSLOC, 45);
  const std::string line = read_lines(p.files, s.SYSLOC, 1, true, 45)[0];
  s.LEVEL = level_of_code(line.empty() ? ' ' : line[0]);
  size_t b[10];
  b[1] = blank_from(line, 0);
  for (int k = 2; k <= 9; ++k) b[k] = blank_from(line, b[k - 1] + (k == 7 ? 2 : 1));
  auto field = [&](int k) {
    return platform::trim(std::string_view(line).substr(b[k - 1], b[k] - b[k - 1]));
  };
  s.FIRST = field(2);
  s.LAST = field(3);
  std::replace(s.LAST.begin(), s.LAST.end(), ';', ' ');
  s.NAME = s.FIRST + " " + s.LAST;
  const std::string rates = field(5);
  size_t comma = rates.find(',');
  if (comma == std::string::npos) {
    s.BAUDCONN = rates;
  } else {
    s.BAUDOPEN = platform::ltrim(rates.substr(0, comma));
    s.BAUDCONN = platform::rtrim(rates.substr(comma + 1));
  }
  if (rates.find("LOCAL") != std::string::npos) s.BAUDCONN = "LOCAL";
  s.MODE = field(6) == "ANSI" ? -1 : 0;
  s.LASTON = field(7);
  if (line.find(" SY ") != std::string::npos) s.SYSOP = 1;
  s.LOGONHRS = right(line, 5);
  s.LOGONMINS = logon_minutes(s.LOGONHRS);
  // Minutes since logon; a logon later than now was yesterday's.
  platform::DateTime now = p.clock.now();
  int elapsed = now.hour * 60 + now.minute - s.LOGONMINS;
  if (elapsed < 0) elapsed += 1440;
  int minutes = std::min<int>(number16(field(8)), number16(field(9)));
  s.TIME_LIMIT = platform::round_int16(minutes - elapsed);
  s.DISPLAY = -1;
}

}  // namespace dv::dropfile
