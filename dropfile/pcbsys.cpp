// PCBOARD.SYS with the board's PCBOARD.DAT and users file.
#include "dropfile/binary.h"
#include "dropfile/dropfiles.h"
#include "dropfile/pcboard.h"
#include "dropfile/rules.h"

namespace dv::dropfile {

// SYSTEM_FILE and SYSLOC must be set first: they choose the error number and the fallback path. A
// non-empty PCBDAT environment variable takes precedence over that path.
void GETPCBDAT(DoorSession& s, platform::Platform& p) {
  const int caller = s.SYSTEM_FILE == kUsersSys ? pcb::kUsersSysCaller : pcb::kPcbSysCaller;
  s.PCBDAT = p.env.get("PCBDAT");
  if (s.PCBDAT.empty()) {
    const std::string& loc = s.SYSLOC;
    // USERS.SYS loses its whole nine-character name, while PCBOARD.SYS only swaps its extension,
    // so both lead to PCBOARD.DAT in the same directory.
    s.PCBDAT = s.SYSTEM_FILE == kUsersSys
                   ? loc.substr(0, loc.size() - std::min<size_t>(9, loc.size())) + "PCBOARD.DAT"
                   : loc.substr(0, loc.size() - std::min<size_t>(3, loc.size())) + "DAT";
  }
  std::vector<std::string> l = read_lines(p.files, s.PCBDAT, 90, true, caller);
  // Indexes count from 0, so this is the file's 29th line; 90 lines are requested because index 89
  // is the highest used.
  s.USERSLOC = l[28];
  s.CALLERSLOC = l[29];
  s.CNAMESLOC = l[30];
  s.USERNETLOC = l[40];
  s.NETWORK = l[89] == "-1" ? 1 : 0;
}

// The order is fixed: read_pcbsys supplies USERNUM and GETPCBDAT supplies USERSLOC, and read_user
// needs both to find the caller's record.
void GETPCBSYS(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kPcboardSys;
  CHECKSYSLOC(p, s.SYSLOC, pcb::kPcbSysCaller);
  pcb::read_pcbsys(s, p, s.SYSLOC, kPcboardSys);
  GETPCBDAT(s, p);
  pcb::read_user(p.files, s, pcb::kPcbSysCaller);
  bin::CBytes u = s.PcbUserRecord;
  s.CITY = bin::text(u, pcb::user::kCity);
  s.WPHONE = bin::text(u, pcb::user::kWorkPhone);
  s.HPHONE = bin::text(u, pcb::user::kHomePhone);
  s.LASTON = pcb::laston_of(bin::text(u, pcb::user::kLastOn));
  s.EXPERT = bin::raw(u, pcb::user::kExpert);
  s.PROTOCOL = bin::raw(u, pcb::user::kProtocol);
  s.LASTSCAN = bin::raw(u, pcb::user::kLastScan);
  s.LEVEL = bin::get8(u, pcb::user::kLevel);
  s.TIMESON = bin::get16(u, pcb::user::kTimesOn);
  s.PAGELEN = bin::get8(u, pcb::user::kPageLength);
  s.UPLOADS = bin::get16(u, pcb::user::kUploads);
  s.DOWNLOADS = bin::get16(u, pcb::user::kDownloads);
  s.USERCOMMENT = bin::raw(u, pcb::user::kComment);
  s.TIMEELAPSED = bin::get16(u, pcb::user::kMinutesToday);
  s.EXPIRE = bin::raw(u, pcb::user::kExpiry);
}

// The users file goes first, so if that write throws, PCBOARD.SYS stays untouched and nothing is
// logged.
void PUTPCBSYS(DoorSession& s, platform::Platform& p) {
  pcb::write_user(p.files, s);
  pcb::write_pcbsys(p.files, s, s.SYSLOC, kPcboardSys);
  if (s.HANGUP == 1) pcb::log_hangup(s, p);
}

}  // namespace dv::dropfile
