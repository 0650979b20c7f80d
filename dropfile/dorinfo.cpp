// DORINFOn.DEF: 12 lines and an optional 13th; the node is the digit or
// letter in the file's name.
#include "dropfile/dropfiles.h"
#include "dropfile/fields.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

using S = DoorSession;

// clang-format off
constexpr LineField kText[] = {
    {2, &S::SYSFIRST},     {3, &S::SYSLAST}, {5, &S::BAUDRATE}, {6, &S::NETWORK_TEXT},
    {7, &S::FIRST},        {8, &S::LAST},    {9, &S::CITY},     {10, &S::GRAPHMODE},
};
// clang-format on

// DORINFOn.DEF: the eighth of the path's last twelve characters is n, a
// digit for nodes 1 to 9 and a letter for nodes 10 (A) to 35 (Z), as boards
// name the files of nodes past 9. DORINFO.DEF and DORINFO0.DEF are node 1.
int16_t node_of_name(const std::string& path) {
  const std::string name = platform::upper(right(path, 12));
  const std::string n = mid(name, 8, 1);
  // A letter only in that place of a DORINFOn.DEF name: in "/DORINFO.DEF" the
  // eighth character is the O of the name itself.
  if (name.starts_with("DORINFO") && name.ends_with(".DEF") && n[0] >= 'A' && n[0] <= 'Z')
    return static_cast<int16_t>(10 + (n[0] - 'A'));
  const int16_t node = number16(n);
  return node <= 0 ? int16_t{1} : node;
}

}  // namespace

void GETDORINFO(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kDorinfo;
  CHECKSYSLOC(p, s.SYSLOC, 40);
  std::vector<std::string> l = read_drop_file(p.files, s, 13, true, 40);
  s.BBSNAME = l[0];
  s.PORTNAME = l[3];
  read_fields(s, l, kText);
  size_t blank = s.BAUDRATE.find(' ');
  s.BAUDCONN = blank == std::string::npos ? "" : s.BAUDRATE.substr(0, blank);
  if (apply_port_rule(s)) {
    s.SYSOP = 1;
  } else {
    s.LOCALUSR = 0;
  }
  s.NAME = s.FIRST + " " + s.LAST;
  s.MODE = platform::ltrim(s.GRAPHMODE) == "0" ? 0 : -1;
  s.LEVEL = number32(l[10]);
  s.TIME_LIMIT = number16(l[11]);
  s.DORINFO13TH = l[12];
  s.NODENUM = node_of_name(s.SYSLOC);
  s.DISPLAY = -1;
  s.BAUDOPEN = s.BAUDCONN;
  set_logon_now(s, p.clock);
  s.TIMESON = 1;
  s.LASTON = "01-01-80";
}

void PUTDORINFO(DoorSession& s, platform::Platform& p) {
  std::vector<std::string> l(12);
  l[0] = platform::trim(s.BBSNAME);
  l[3] = s.LOCALUSR == 1 ? "COM0" : s.PORTNAME;
  write_fields(s, l, kText);
  l[10] = platform::str(s.LEVEL);
  l[11] = platform::str(s.TIMELEFT);
  if (!s.DORINFO13TH.empty()) l.push_back(s.DORINFO13TH);
  write_drop_file(p.files, s, l);
}

}  // namespace dv::dropfile
