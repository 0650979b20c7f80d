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

using namespace pcb::users_sys;

// Days before the first of each month in a 365-day year, indexed by month - 1.
constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The board's day number of a date.
int64_t day_number(int64_t year, int64_t month, int64_t day) {
  // 69397500 is 1900 * 36525, so this counts 365.25 days for each year since 1900, scaled by 100
  // to stay in whole numbers. For 15 March 1995 it gives 34698 + 15, and the table adds 59, making
  // 34772.
  int64_t n = (year * 36525 - 69397500) / 100 + day;
  // A month outside 1 to 12 adds nothing, which keeps the index inside the table and lets an
  // all-zero date come to 0.
  if (month >= 1 && month <= 12) n += kDaysBefore[month - 1];
  return n;
}

// The day number of a YYMMDD date of the 1900s ("000000" gives 0).
int64_t day_number_of(const std::string& yymmdd) {
  return day_number(1900 + number16(mid(yymmdd, 1, 2)), number16(mid(yymmdd, 3, 2)),
                    number16(mid(yymmdd, 5, 2)));
}

// Takes the fixed-size record from the start of the file, keeps it whole in UsersSysRecord, then
// decodes it into session fields. write_users_sys builds on that kept copy, so this has to run
// before it.
void read_users_sys(platform::Files& files, DoorSession& s) {
  std::string found = platform::find_file(files, s.SYSLOC);
  if (found.empty()) throw platform::RuntimeError(platform::Error::kFileNotFound, pcb::kUsersSysCaller, s.SYSLOC, ENOENT);
  std::string bytes;
  if (!files.read_at(found, 0, pcb::kUsersSysSize, bytes))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, pcb::kUsersSysCaller);
  // A read can succeed and still return fewer bytes when the file is short. Without this check the
  // tail of UsersSysRecord would keep its earlier contents and be decoded as if it came from the
  // file.
  if (bytes.size() < pcb::kUsersSysSize) throw platform::RuntimeError(platform::Error::kInputPastEnd, pcb::kUsersSysCaller);
  std::copy(bytes.begin(), bytes.end(), s.UsersSysRecord.begin());
  bin::CBytes r = s.UsersSysRecord;
  s.PCB_VERSION = bin::get16(r, kVersion);
  s.NAME = bin::ctext(r, kName);
  s.CITY = bin::ctext(r, kCity);
  s.PASSWORD = bin::ctext(r, kPassword);
  s.WPHONE = bin::ctext(r, kWorkPhone);
  s.HPHONE = bin::ctext(r, kHomePhone);
  s.LASTTIMEON = bin::raw(r, kLastTime);
  s.EXPERT.assign(1, bin::get8(r, kExpert) == 1 ? 'Y' : 'N');
  s.PROTOCOL = bin::raw(r, kProtocol);
  s.LEVEL = bin::get16(r, kLevel);
  s.TIMESON = bin::get16(r, kTimesOn);
  s.PAGELEN = bin::get8(r, kPageLength);
  s.UPLOADS = bin::get16(r, kUploads);
  s.DOWNLOADS = bin::get16(r, kDownloads);
  s.DAILYDNLDBYTES = bin::get32(r, kBytesToday);
  s.USERCOMMENT = bin::ctext(r, kComment);
  s.TIMEELAPSED = bin::get16(r, kMinutesToday);
  s.EXPIREDLEVEL = bin::get16(r, kExpiredLevel);
  s.LASTCONF = bin::get16(r, kLastConference);
  s.TOTDNLDBYTES = bin::get32(r, kBytesDownloaded);
  s.TOTUPLDBYTES = bin::get32(r, kBytesUploaded);
  s.DELETEFLAG = bin::get8(r, kDeleteFlag);
  s.MSGS_READ = bin::get32(r, kMessagesRead);
  s.MSGS_LEFT = bin::get32(r, kMessagesLeft);
}

void write_users_sys(DoorSession& s, const platform::Platform& p) {
  // Starting from the record as read preserves every byte not set below. Name, city, password,
  // phones and the expert flag are among those, so session changes to them are not saved by this
  // function.
  std::array<uint8_t, pcb::kUsersSysSize> rec = s.UsersSysRecord;
  bin::Bytes r = rec;
  platform::DateTime now = p.clock.now();
  bin::putu8(r, kUpdated, 1);
  // The last day is stamped only when the caller is hung up; otherwise the record keeps the day it
  // was read with.
  if (s.HANGUP == 1) bin::putu16(r, kLastDay, day_number(now.year, now.month, now.day));
  bin::put_text(r, kLastTime, hhmm(now));
  bin::put_text(r, kProtocol, s.PROTOCOL);
  bin::put16(r, kLevel, s.LEVEL);
  bin::putu8(r, kPageLength, s.PAGELEN);
  bin::put16(r, kUploads, s.UPLOADS);
  bin::put16(r, kDownloads, s.DOWNLOADS);
  bin::put32(r, kBytesToday, s.DAILYDNLDBYTES);
  // With a debit of 0, 20 minutes elapsed and an adjustment of -5 this is 15; a hangup after 30
  // minutes used makes it 45.
  int64_t used = int64_t{s.TIME_DEBIT} + s.TIMEELAPSED + s.TIMEADJUST;
  if (s.HANGUP == 1) used += s.TIMEUSED;
  bin::put16(r, kMinutesToday, used);
  // Day numbers need the unsigned form: 34772, for a date in 1995, is already beyond a signed
  // 16-bit value.
  bin::putu16(r, kExpiryDay, day_number_of(s.EXPIRE));
  bin::put16(r, kLastConference, s.LASTCONF);
  bin::put32(r, kBytesDownloaded, s.TOTDNLDBYTES);
  bin::put32(r, kBytesUploaded, s.TOTUPLDBYTES);
  bin::putu8(r, kDeleteFlag, s.DELETEFLAG);
  bin::put32(r, kMessagesRead, s.MSGS_READ);
  bin::put32(r, kMessagesLeft, s.MSGS_LEFT);
  std::string found = platform::find_file(p.files, s.SYSLOC);
  if (found.empty()) throw platform::RuntimeError(platform::Error::kFileNotFound, 0, s.SYSLOC, ENOENT);
  const std::string_view bytes(reinterpret_cast<char*>(rec.data()), rec.size());
  if (auto written = p.files.write_at(found, 0, bytes); !written)
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, found,
                                 written.reason());
}

}  // namespace

// USERS.SYS is decoded last, so where it shares a field with the earlier sources, its value is the
// one that stands. EXPIRE comes from the users file record instead, and write_users_sys later
// turns it into a day number.
void GETUSERSYS(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kUsersSys;
  pcb::read_pcbsys(s, p, pcb::pcbsys_beside(s.SYSLOC), kUsersSys);
  GETPCBDAT(s, p);
  pcb::read_user(p.files, s, pcb::kUsersSysCaller);
  bin::CBytes u = s.PcbUserRecord;
  s.LASTSCAN = bin::raw(u, pcb::user::kLastScan);
  s.EXPIRE = bin::raw(u, pcb::user::kExpiry);
  s.LASTON = pcb::laston_of(bin::text(u, pcb::user::kLastOn));
  read_users_sys(p.files, s);
}

// USERS.SYS is written last, so an error thrown by an earlier step leaves it untouched, without
// its updated mark. The hangup is logged only for a caller who is not local.
void PUTUSERSYS(DoorSession& s, platform::Platform& p) {
  pcb::write_user(p.files, s);
  pcb::write_pcbsys(p.files, s, pcb::pcbsys_beside(s.SYSLOC), kUsersSys);
  if (s.HANGUP == 1 && s.LOCALUSR == 0) pcb::log_hangup(s, p);
  write_users_sys(s, p);
}

}  // namespace dv::dropfile
