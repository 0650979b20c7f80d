// TRIBBS.SYS: 18 lines, kept as read except the lines trimmed below.
#include "dropfile/dropfiles.h"
#include "dropfile/fields.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

using S = DoorSession;

// clang-format off
constexpr LineField kBoth[] = {
    {1, &S::USERNUM},  {2, &S::NAME},      {3, &S::PASSWORD},  {4, &S::LEVEL},
    {8, &S::HPHONE},   {9, &S::CITY},      {10, &S::BIRTHDATE}, {11, &S::NODENUM},
    {12, &S::COMPORT}, {15, &S::RTS},      {17, &S::BBSNAME},
};
// clang-format on

}  // namespace

void GETTRIBBS(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kTribbs;
  CHECKSYSLOC(p, s.SYSLOC, 73);
  // Lines keep their surrounding blanks here (strip is false), so the lines handled by hand are
  // trimmed before they are compared.
  std::vector<std::string> l = read_drop_file(p.files, s, 18, false, 73);
  read_fields(s, l, kBoth);
  s.SYSOP = s.USERNUM == 1 ? 1 : 0;
  size_t blank = s.NAME.find(' ');
  if (blank != std::string::npos) s.FIRST = s.NAME.substr(0, blank);
  s.EXPERT = platform::trim(l[4]);
  s.GRAPHICS = platform::upper(platform::trim(l[5])) == "Y" ? -1 : 0;
  s.TIME_LIMIT = number16(l[6]);
  s.BAUDCONN = platform::trim(l[12]) == "0" ? "LOCAL" : l[12];
  s.BAUDOPEN = platform::trim(l[13]) == "0" ? s.BAUDCONN : l[13];
  // Yes is -1 in this format, and PUTTRIBBS tests for exactly that value; GETSFDOORS stores 1
  // instead.
  s.ECC = platform::upper(platform::trim(l[15])) == "Y" ? -1 : 0;
  s.SYSOPNAME = platform::trim(l[17]);
  s.DISPLAY = -1;
  set_logon_now(s, p.clock);
  s.TIMESON = 1;
  s.LASTON = "01-01-80";
}

// Between them, kBoth (eleven lines) and the assignments below (seven) fill all 18 lines. A line
// dropped from both would be written empty.
void PUTTRIBBS(DoorSession& s, platform::Platform& p) {
  std::vector<std::string> l(18);
  write_fields(s, l, kBoth);
  l[4] = s.EXPERT;
  l[5] = yes_no(s.GRAPHICS == -1);
  l[6] = num(s.TIMELEFT);
  l[12] = s.BAUDCONN == "LOCAL" ? "0" : s.BAUDCONN;
  l[13] = s.BAUDOPEN == "LOCAL" ? "0" : s.BAUDOPEN;
  l[15] = yes_no(s.ECC == -1);
  l[17] = s.SYSOPNAME;
  write_drop_file(p.files, s, l);
}

}  // namespace dv::dropfile
