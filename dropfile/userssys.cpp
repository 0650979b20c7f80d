// USERS.SYS, read with the PCBOARD.SYS beside it and the board's users file.
#include <cerrno>

#include "dropfile/binary.h"
#include "dropfile/dropfiles.h"
#include "dropfile/pcboard.h"
#include "dropfile/rules.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::dropfile {

namespace {

constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The board's day number of a date.
int64_t day_number(int64_t year, int64_t month, int64_t day) {
  int64_t n = (year * 36525 - 69397500) / 100 + day;
  if (month >= 1 && month <= 12) n += kDaysBefore[month - 1];
  return n;
}

// The day number of a YYMMDD date of the 1900s ("000000" gives 0).
int64_t day_number_of(const std::string& yymmdd) {
  return day_number(1900 + number16(mid(yymmdd, 1, 2)), number16(mid(yymmdd, 3, 2)),
                    number16(mid(yymmdd, 5, 2)));
}

void read_users_sys(platform::Files& files, DoorSession& s) {
  std::string found = platform::find_file(files, s.SYSLOC);
  if (found.empty()) throw platform::RuntimeError(platform::Error::kFileNotFound, pcb::kUsersSysCaller, s.SYSLOC, ENOENT);
  std::string bytes;
  if (!files.read_at(found, 0, pcb::kUsersSysSize, bytes))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, pcb::kUsersSysCaller);
  if (bytes.size() < pcb::kUsersSysSize) throw platform::RuntimeError(platform::Error::kInputPastEnd, pcb::kUsersSysCaller);
  std::copy(bytes.begin(), bytes.end(), s.UsersSysRecord.begin());
  bin::CBytes r = s.UsersSysRecord;
  s.PCB_VERSION = bin::get16(r, 0);
  s.NAME = bin::ctext(r, 40, 26);
  s.CITY = bin::ctext(r, 66, 25);
  s.PASSWORD = bin::ctext(r, 91, 13);
  s.WPHONE = bin::ctext(r, 104, 14);
  s.HPHONE = bin::ctext(r, 118, 14);
  s.LASTTIMEON = bin::raw(r, 134, 6);
  s.EXPERT.assign(1, r[140] == 1 ? 'Y' : 'N');
  s.PROTOCOL = bin::raw(r, 141, 1);
  s.LEVEL = bin::get16(r, 145);
  s.TIMESON = bin::get16(r, 147);
  s.PAGELEN = r[149];
  s.UPLOADS = bin::get16(r, 150);
  s.DOWNLOADS = bin::get16(r, 152);
  s.DAILYDNLDBYTES = bin::get32(r, 154);
  s.USERCOMMENT = bin::ctext(r, 158, 31);
  s.TIMEELAPSED = bin::get16(r, 220);
  s.EXPIREDLEVEL = bin::get16(r, 224);
  s.LASTCONF = bin::get16(r, 226);
  s.TOTDNLDBYTES = bin::get32(r, 228);
  s.TOTUPLDBYTES = bin::get32(r, 232);
  s.DELETEFLAG = r[236];
  s.MSGS_READ = bin::get32(r, 250);
  s.MSGS_LEFT = bin::get32(r, 254);
}

void write_users_sys(DoorSession& s, const platform::Platform& p) {
  std::array<uint8_t, pcb::kUsersSysSize> rec = s.UsersSysRecord;
  bin::Bytes r = rec;
  platform::DateTime now = p.clock.now();
  r[39] = 1;
  if (s.HANGUP == 1) bin::putu16(r, 132, day_number(now.year, now.month, now.day));
  bin::put_text(r, 134, 6, hhmm(now));
  bin::put_text(r, 141, 1, s.PROTOCOL);
  bin::put16(r, 145, s.LEVEL);
  bin::putu8(r, 149, s.PAGELEN);
  bin::put16(r, 150, s.UPLOADS);
  bin::put16(r, 152, s.DOWNLOADS);
  bin::put32(r, 154, s.DAILYDNLDBYTES);
  int64_t used = int64_t{s.TIME_DEBIT} + s.TIMEELAPSED + s.TIMEADJUST;
  if (s.HANGUP == 1) used += s.TIMEUSED;
  bin::put16(r, 220, used);
  bin::putu16(r, 222, day_number_of(s.EXPIRE));
  bin::put16(r, 226, s.LASTCONF);
  bin::put32(r, 228, s.TOTDNLDBYTES);
  bin::put32(r, 232, s.TOTUPLDBYTES);
  bin::putu8(r, 236, s.DELETEFLAG);
  bin::put32(r, 250, s.MSGS_READ);
  bin::put32(r, 254, s.MSGS_LEFT);
  std::string found = platform::find_file(p.files, s.SYSLOC);
  if (found.empty()) throw platform::RuntimeError(platform::Error::kFileNotFound, 0, s.SYSLOC, ENOENT);
  if (!p.files.write_at(found, 0, std::string_view(reinterpret_cast<char*>(rec.data()), rec.size())))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, found, errno);
}

}  // namespace

void GETUSERSYS(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kUsersSys;
  pcb::read_pcbsys(s, p, pcb::pcbsys_beside(s.SYSLOC), kUsersSys);
  GETPCBDAT(s, p);
  pcb::read_user(p.files, s, pcb::kUsersSysCaller);
  bin::CBytes u = s.PcbUserRecord;
  s.LASTSCAN = bin::raw(u, 101, 6);
  s.EXPIRE = bin::raw(u, 185, 6);
  s.LASTON = pcb::laston_of(bin::text(u, 87, 6));
  read_users_sys(p.files, s);
}

void PUTUSERSYS(DoorSession& s, platform::Platform& p) {
  pcb::write_user(p.files, s);
  pcb::write_pcbsys(p.files, s, pcb::pcbsys_beside(s.SYSLOC), kUsersSys);
  if (s.HANGUP == 1 && s.LOCALUSR == 0) pcb::log_hangup(s, p);
  write_users_sys(s, p);
}

}  // namespace dv::dropfile
