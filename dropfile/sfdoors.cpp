// SFDOORS.DAT: 32 lines and an optional 33rd.
#include <cstdlib>

#include "dropfile/dropfiles.h"
#include "dropfile/fields.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

using S = DoorSession;

// clang-format off
constexpr LineField kBoth[] = {
    {1, &S::USERNUM},     {2, &S::NAME},         {3, &S::PASSWORD},  {4, &S::FIRST},
    {6, &S::COMPORT},     {8, &S::SECONDS},      {9, &S::BBSDIR},    {10, &S::ANSION},
    {11, &S::LEVEL},      {12, &S::UPLOADS},     {13, &S::DOWNLOADS}, {14, &S::TIMEALWD},
    {15, &S::LOGONSECS},  {17, &S::SYSOPNEXT},   {18, &S::FRONTEND}, {19, &S::NODTELOCK},
    {20, &S::MAXBAUD},    {22, &S::LASTMCONF},   {23, &S::LASTFAREA}, {24, &S::NODENUM},
    {25, &S::DLPERDAY},   {26, &S::DLTODAY},     {27, &S::DAILY_BYTES_ALWD},
    {28, &S::TOTAL_BYTES_TODAY}, {29, &S::TOTAL_KB_UL}, {30, &S::TOTAL_KB_DL},
    {31, &S::HPHONE},     {32, &S::CITY},
};
// clang-format on

}  // namespace

void GETSFDOORS(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kSfdoors;
  s.DISPLAY = -1;
  s.LASTON = mmddyy(p.clock.now());
  set_logon_now(s, p.clock);
  s.TIMESON = 1;
  CHECKSYSLOC(p, s.SYSLOC, 120);
  std::vector<std::string> l = read_drop_file(p.files, s, 33, true, 120);
  read_fields(s, l, kBoth);
  s.BAUDCONN = number32(l[4]) == 0 ? "LOCAL" : l[4];
  s.TIME_LIMIT = number16(l[6]);
  if (platform::upper(s.ANSION) == "TRUE") s.GRAPHICS = s.MODE = -1;
  // The logon time of day shown from the seconds of line 15 ("9:5"); the
  // minutes of the day stay those of the door's start. A missing line keeps
  // the start time.
  if (!l[14].empty())
    s.LOGONHRS = num(s.LOGONSECS / 3600) + ":" + num(s.LOGONSECS % 3600 / 60);
  s.EXTRATIME = platform::round_int32(static_cast<double>(number32(l[15])) * 60);
  s.ECC = platform::upper(l[20]) == "TRUE" ? 1 : 0;
  if (!l[32].empty()) s.DORINFO13TH = l[32];
}

void PUTSFDOORS(DoorSession& s, platform::Platform& p) {
  std::vector<std::string> l(32);
  write_fields(s, l, kBoth);
  l[4] = s.BAUDCONN == "LOCAL" ? "0" : s.BAUDCONN;
  l[6] = num(s.TIMELEFT);
  // Line 16 goes back in the unit it came in, lowered by the minutes of any
  // time adjustment.
  l[15] = num((static_cast<int64_t>(s.EXTRATIME) - std::abs(s.TIMEADJUST) * 60LL) / 60);
  l[20] = s.ECC == 1 ? "TRUE" : "FALSE";
  if (!s.DORINFO13TH.empty()) l.push_back(s.DORINFO13TH);
  write_drop_file(p.files, s, l);
}

}  // namespace dv::dropfile
