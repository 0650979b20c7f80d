// CALLINFO.BBS: 36 lines; the connect rate is a code, and three lines can
// each make the session a console session.
#include "dropfile/dropfiles.h"
#include "dropfile/fields.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

using S = DoorSession;

// clang-format off
constexpr LineField kBoth[] = {
    {1, &S::NAME},           {3, &S::CITY},          {4, &S::LEVEL},
    {6, &S::GRAPHMODE},      {7, &S::PASSWORD},      {8, &S::USERNUM},
    {9, &S::TIMEUSED},       {10, &S::ENTERDOOR},    {11, &S::LOGONTIMEDATE},
    {12, &S::CONFREG},       {13, &S::DLTODAY},      {14, &S::DAILY_BYTES_ALWD},
    {15, &S::TOTAL_BYTES_TODAY}, {16, &S::TOTAL_BYTES_ALWD}, {17, &S::HPHONE},
    {18, &S::LASTONDATE},    {19, &S::EXPERT},       {20, &S::PROTOCOL},
    {21, &S::LASTSCAN},      {22, &S::TIMESON},      {23, &S::PAGELEN},
    {24, &S::LASTMSG},       {25, &S::UPLOADS},      {26, &S::DOWNLOADS},
    {27, &S::DATABITS},      {28, &S::CONSOLE},      {29, &S::PORTNAME},
    {30, &S::BIRTHDATE},
};
// clang-format on
// Lines read only when not empty.
// clang-format off
constexpr LineField kOptional[] = {
    {31, &S::BAUDOPEN}, {32, &S::ALREADYCONNECTED}, {33, &S::MNP},
    {34, &S::TIMEOFF},  {36, &S::DOORNUMBER},
};
// clang-format on

constexpr const char* kRates[] = {"2400", "300", "1200", "9600", "19200", "LOCAL"};

std::string rate_of_code(const std::string& code) {
  if (code.size() == 1 && code[0] >= '0' && code[0] <= '5') return kRates[code[0] - '0'];
  return code;
}

// The code of a rate; a rate outside the table is written as its own text,
// so a code the reader did not know goes back as it came.
std::string code_of_rate(const std::string& rate) {
  for (int i = 0; i < 6; ++i)
    if (rate == kRates[i]) return num(i);
  return rate;
}

}  // namespace

void GETCALLINFO(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kCallinfo;
  CHECKSYSLOC(p, s.SYSLOC, 20);
  std::vector<std::string> l = read_drop_file(p.files, s, 36, true, 20);
  read_fields(s, l, kBoth);
  s.BAUDCONN = rate_of_code(l[1]);
  s.TIME_LIMIT = number16(l[4]);
  s.MODE = platform::upper(s.GRAPHMODE) == "COLOR" ? -1 : 0;
  s.SYSOP = s.USERNUM == 1 ? 1 : 0;
  set_logon_from(s, s.LOGONTIMEDATE);
  s.LASTON = mid(s.LASTONDATE, 1, 8);
  for (char& c : s.LASTON)
    if (c == '/') c = '-';
  bool console = s.BAUDCONN == "LOCAL" || platform::upper(s.CONSOLE) == "LOCAL";
  console = apply_port_rule(s) || console;
  if (console) {
    s.BAUDCONN = "LOCAL";
    s.COMPORT = 0;
    s.LOCALUSR = 1;
  }
  for (const LineField& f : kOptional)
    if (!l[static_cast<size_t>(f.line - 1)].empty()) read_fields(s, l, {&f, 1});
  if (s.MNP.find("MNP") != std::string::npos) s.ECC = -1;
  s.NODENUM = l[34].empty() ? 1 : number16(l[34]);
  if (s.NODENUM <= 0) s.NODENUM = 1;
  s.DISPLAY = -1;
}

void PUTCALLINFO(DoorSession& s, platform::Platform& p) {
  std::vector<std::string> l(36);
  write_fields(s, l, kBoth);
  write_fields(s, l, kOptional);
  l[1] = code_of_rate(s.BAUDCONN);
  l[4] = num(s.TIMELEFT);
  l[34] = num(s.NODENUM);
  write_drop_file(p.files, s, l);
}

}  // namespace dv::dropfile
