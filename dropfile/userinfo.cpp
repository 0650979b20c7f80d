// USERINFO.DAT: 19 lines laid over the DOOR.SYS beside it.
#include "dropfile/dropfiles.h"
#include "dropfile/fields.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

using S = DoorSession;

// clang-format off
constexpr LineField kBoth[] = {
    {1, &S::NAME},          {2, &S::BAUDCONN},     {3, &S::DATABITS},
    {4, &S::ANSISUPPORT},   {6, &S::LOGONTIMEDATE}, {7, &S::ENTERDOOR},
    {9, &S::COMMAND_LINE},  {10, &S::LASTCONF},    {11, &S::ACTIVE_MENU},
    {12, &S::SEC_LEVEL_NAME}, {13, &S::BANKED_TIME}, {14, &S::DOORNUMBER},
    {15, &S::ALIAS},        {16, &S::DOOR_LOGOFF}, {17, &S::DOOR_DL},
    {18, &S::DOOR_KB},      {19, &S::LASTSCAN},
};
// clang-format on

}  // namespace

void GETUSERINFO(DoorSession& s, platform::Platform& p) {
  // The DOOR.SYS of the same directory first: the path's last twelve
  // characters (USERINFO.DAT) replaced by DOOR.SYS.
  const std::string userinfo = s.SYSLOC;
  // The min keeps a path shorter than twelve characters from wrapping the unsigned subtraction;
  // such a path becomes plain "DOOR.SYS".
  s.SYSLOC = userinfo.substr(0, userinfo.size() - std::min<size_t>(12, userinfo.size())) +
             "DOOR.SYS";
  GETDOORSYS(s, p);
  s.SYSLOC = userinfo;

  s.SYSTEM_FILE = kUserinfo;
  CHECKSYSLOC(p, s.SYSLOC, 75);
  // Leaves this file's bytes in SYSLOC_BYTES, where the writer needs them.
  std::vector<std::string> l = read_drop_file(p.files, s, 19, true, 75);
  read_fields(s, l, kBoth);
  s.ECC = platform::upper(l[4]) == "Y" ? 1 : 0;
  set_logon_from(s, s.LOGONTIMEDATE);
  s.TIME_LIMIT = number16(l[7]);
}

void PUTUSERINFO(DoorSession& s, platform::Platform& p) {
  if (s.HANGUP == 1) s.DOOR_LOGOFF.assign(1, 'Y');
  std::vector<std::string> l(19);
  write_fields(s, l, kBoth);
  l[4] = yes_no(s.ECC == 1);
  l[7] = num(s.TIMELEFT);
  l[18] = platform::trim(s.LASTSCAN);
  write_drop_file(p.files, s, l);
}

}  // namespace dv::dropfile
