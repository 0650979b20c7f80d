// CHAIN.TXT: 30 lines, read only; the board keeps its own copy.
#include "dropfile/dropfiles.h"
#include "dropfile/fields.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

using S = DoorSession;

// clang-format off
constexpr LineField kLines[] = {
    {1, &S::USERNUM},    {2, &S::ALIAS},       {3, &S::NAME},       {4, &S::CALLSIGN},
    {5, &S::AGE},        {6, &S::SEX},         {7, &S::GOLD},       {8, &S::LASTON},
    {9, &S::COLUMNS},    {10, &S::PAGELEN},    {11, &S::LEVEL},     {13, &S::SYSOP},
    {17, &S::GFILESDIR}, {18, &S::DATADIR},    {19, &S::LOG},       {20, &S::BAUDRATE},
    {21, &S::COMPORT},   {22, &S::BBSNAME},    {23, &S::SYSOP_TEXT}, {24, &S::LOGONSECS},
    {26, &S::TOTAL_KB_UL}, {27, &S::UPLOADS},  {28, &S::TOTAL_KB_DL}, {29, &S::DOWNLOADS},
    {30, &S::PARITY_TEXT},
};
// clang-format on

}  // namespace

void GETCHAIN(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kChain;
  CHECKSYSLOC(p, s.SYSLOC, 130);
  std::vector<std::string> l = read_lines(p.files, s.SYSLOC, 30, true, 130);
  read_fields(s, l, kLines);
  s.MODE = l[13].find('1') != std::string::npos ? -1 : 0;
  s.LOCALUSR = number16(l[14]) == 1 ? 0 : 1;
  // The file counts in seconds and the record in minutes: 3600 becomes 60.
  s.TIME_LIMIT = platform::round_int16(number32(l[15]) / 60);
  s.BAUDCONN = s.BAUDRATE.find("KB") != std::string::npos ? "LOCAL" : s.BAUDRATE;
  s.TIMEUSED = platform::round_int16(number32(l[24]) / 60);
  s.DISPLAY = -1;
  s.NODENUM = 1;
}

}  // namespace dv::dropfile
