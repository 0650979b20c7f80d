// DOOR.SYS: 32 lines in its short form, 52 in its long form; lines after
// those the writer writes go back as the board wrote them.
#include "dropfile/dropfiles.h"
#include "dropfile/fields.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

using S = DoorSession;

// Lines read into one field and written back from the same field.
// clang-format off
constexpr LineField kShort[] = {
    {1, &S::PORTNAME},        {2, &S::BAUDLINE},          {4, &S::NODENUM},
    {5, &S::BAUDOPEN},        {10, &S::NAME},             {11, &S::CITY},
    {12, &S::HPHONE},         {13, &S::WPHONE},           {14, &S::PASSWORD},
    {15, &S::LEVEL},          {16, &S::TIMESON},          {18, &S::SECSLEFT},
    {20, &S::GRAPHMODE},      {21, &S::PAGELEN},          {22, &S::EXPERT},
    {23, &S::CONFREG},        {24, &S::EXITFROM},         {25, &S::EXPIRE},
    {26, &S::USERNUM},        {27, &S::PROTOCOL},         {28, &S::UPLOADS},
    {29, &S::DOWNLOADS},      {30, &S::TOTAL_BYTES_TODAY}, {31, &S::DAILY_BYTES_ALWD},
    {32, &S::BIRTHDATE},
};
constexpr LineField kLong[] = {
    {33, &S::PATHMAIN},    {34, &S::PATHGEN},      {35, &S::DOORSYSOP},
    {36, &S::ALIAS},       {37, &S::EVENT},        {39, &S::ANSISUPPORT},
    {40, &S::NETWORK_TEXT}, {41, &S::BBSCOLOR},    {42, &S::MINSCREDIT},
    {43, &S::LASTSCAN},    {44, &S::LOGONHRS},     {45, &S::TIMELASTCALL},
    {46, &S::MAX_FILES},   {47, &S::DLTODAY},      {48, &S::TOTAL_KB_UL},
    {49, &S::TOTAL_KB_DL}, {50, &S::USERCOMMENT},  {51, &S::DOORS_OPENED},
};
// clang-format on

// Lines 6 to 9: the sysop's toggles, "Y" for on.
constexpr int16_t S::*kToggles[] = {&S::DISPLAY, &S::PRINTER, &S::PAGEBELL, &S::CALLALARM};

int16_t toggle(const std::string& text) { return platform::upper(text) == "Y" ? -1 : 0; }

// Some boards write the logon time on the 12-hour clock ("4:59 pm", "4:59PM",
// "12:05 am"). Returns it as HH:MM on the 24-hour clock, or "" for a time
// without an "am" or "pm" after it.
std::string from_twelve_hour(const std::string& text) {
  const std::string up = platform::upper(text);
  if (up.size() < 2) return "";
  const std::string suffix = up.substr(up.size() - 2);
  if (suffix != "AM" && suffix != "PM") return "";
  const std::string clock = platform::trim(up.substr(0, up.size() - 2));
  const size_t colon = clock.find(':');
  int hours = number16(clock.substr(0, colon)) % 12;
  int minutes = colon == std::string::npos ? 0 : number16(clock.substr(colon + 1));
  if (suffix == "PM") hours += 12;
  return hhmm(platform::DateTime{1980, 1, 1, hours, minutes});
}

}  // namespace

void GETDOORSYS(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kDoorSys;
  CHECKSYSLOC(p, s.SYSLOC, 30);
  std::vector<std::string> l = read_drop_file(p.files, s, 52, true, 30);
  read_fields(s, l, kShort);
  read_fields(s, l, kLong);
  s.BAUDCONN = l[1];
  apply_port_rule(s);
  s.PARITY_TEXT = l[2];
  s.PARITY = number16(l[2]);
  for (int i = 0; i < 4; ++i) s.*kToggles[i] = toggle(l[5 + i]);
  // MM/DD/YY is kept as MM-DD-YY; an empty line stays empty.
  s.LASTON = l[16].empty() ? "" : mid(l[16], 1, 2) + "-" + mid(l[16], 4, 2) + "-" + right(l[16], 2);
  s.TIME_LIMIT = number16(l[18]);
  s.MODE = platform::upper(l[19]) == "GR" ? -1 : 0;
  s.SYSOP = s.USERNUM == 1 ? 1 : 0;
  s.ECC = platform::upper(l[37]) == "Y" ? 1 : 0;
  s.NETWORK = platform::upper(l[39]) == "Y" ? 1 : 0;
  // Line 52 is a 16-bit count here, whatever the field holds for USERS.SYS.
  s.MSGS_LEFT = number16(l[51]);
  std::string twenty_four = from_twelve_hour(s.LOGONHRS);
  s.LOGONLINE = twenty_four.empty() ? "" : s.LOGONHRS;
  if (!twenty_four.empty()) s.LOGONHRS = twenty_four;
  s.LOGONMINS = logon_minutes(s.LOGONHRS);
  if (s.LOGONHRS.empty()) set_logon_now(s, p.clock);
}

void PUTDOORSYS(DoorSession& s, platform::Platform& p) {
  bool long_form = !s.PATHMAIN.empty() && !s.PATHGEN.empty();
  std::vector<std::string> l(long_form ? 52 : 32);
  write_fields(s, l, kShort);
  l[2] = num(s.PARITY);
  for (int i = 0; i < 4; ++i) l[5 + i] = yes_no(s.*kToggles[i] == -1);
  l[16] = s.LASTON;
  l[18] = num(s.TIMELEFT);
  l[23] = platform::ltrim(s.EXITFROM);
  if (long_form) {
    write_fields(s, l, kLong);
    l[37] = yes_no(s.ECC == 1);
    if (!s.LOGONLINE.empty()) l[43] = s.LOGONLINE;
    l[51] = num(s.MSGS_LEFT);
  }
  write_drop_file(p.files, s, l);
}

}  // namespace dv::dropfile
