/*
 * Moves data between the session and PCBoard's fixed-size binary records, and appends ended calls
 * to the caller log. Reading keeps the raw record in the session beside the decoded fields;
 * writing lays the session's values over that record, so unmapped bytes go back as they came. A
 * read must therefore precede the matching write, and read_user needs the USERNUM that read_pcbsys
 * sets. An unusable PCBOARD.SYS ends the program at reading, while failures in the other file
 * operations throw RuntimeError.
 */
#include "dropfile/pcboard.h"

#include <cerrno>
#include <chrono>

#include "dropfile/binary.h"
#include "dropfile/dropfiles.h"
#include "dropfile/rules.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::dropfile::pcb {

namespace {

// An empty result from find_file means the file was not found. Callers open the path returned
// here, not the one they passed in; `caller` only labels the error.
std::string existing(platform::Files& files, const std::string& path, int caller) {
  std::string found = platform::find_file(files, path);
  if (found.empty()) throw platform::RuntimeError(platform::Error::kFileNotFound, caller, path, ENOENT);
  return found;
}

// Overwrites record.size() bytes at `offset`. The file has to exist already: a missing one throws
// before anything is written.
void write_record(platform::Files& files, const std::string& path, int64_t offset,
                  bin::CBytes record) {
  std::string found = existing(files, path, 0);
  std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
  if (auto written = files.write_at(found, offset, bytes); !written)
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, found,
                                 written.reason());
}

// Only the exact characters "-1" count as set; blanks or damaged text read as 0.
int16_t flag(bin::CBytes r, bin::Field f) { return bin::raw(r, f) == "-1" ? -1 : 0; }

// Leaves by throwing in every case, so read_pcbsys can rely on a full 128-byte record after its
// check. The diagnostics sink is optional, the screen message is not.
[[noreturn]] void unreadable(platform::Platform& p, const std::string& path) {
  if (p.diagnostics)
    p.diagnostics->line("not started: " + path + " cannot be read as a whole PCBOARD.SYS");
  p.screen.bell();
  p.screen.write_console("Error reading PCBOARD.SYS\r\n");
  p.clock.sleep(std::chrono::seconds(4));
  throw platform::ProgramEnd{0};
}

}  // namespace

std::string pcbsys_beside(const std::string& users_sys) {
  // C:\PCB\USERS.SYS becomes C:\PCB\PCBOARD.SYS. The min keeps the unsigned length from wrapping
  // on a path shorter than nine characters, which yields just PCBOARD.SYS.
  return users_sys.substr(0, users_sys.size() - std::min<size_t>(9, users_sys.size())) +
         "PCBOARD.SYS";
}

void read_pcbsys(DoorSession& s, platform::Platform& p, const std::string& path, int code) {
  std::string found = platform::find_file(p.files, path);
  std::string bytes;
  // The size is tested apart from the read's own result, because a successful read may still
  // deliver fewer bytes than asked.
  if (found.empty() || !p.files.read_at(found, 0, kSysSize, bytes) || bytes.size() < kSysSize)
    unreadable(p, found.empty() ? path : found);
  std::copy(bytes.begin(), bytes.end(), s.PcbSysRecord.begin());
  bin::CBytes r = s.PcbSysRecord;
  // Boards that fill the text fields with NUL-ended strings leave bytes
  // after the NUL that are no part of the text.
  s.BAUDOPEN = bin::ctext(r, sys::kPortRate);
  s.BAUDCONN = platform::upper(bin::ctext(r, sys::kConnectRate));
  // The connect rate doubles as the sign that a caller is on, so this stop has no bell, message on
  // screen or pause.
  if (s.BAUDCONN.empty()) {
    if (p.diagnostics)
      p.diagnostics->line("not started: " + found + " gives no connection speed (no caller)");
    throw platform::ProgramEnd{0};
  }
  s.DISPLAY = flag(r, sys::kDisplay);
  s.PRINTER = flag(r, sys::kPrinter);
  s.PAGEBELL = flag(r, sys::kPageBell);
  s.CALLALARM = flag(r, sys::kCallAlarm);
  s.SYSOPFLAG = bin::text(r, sys::kSysopFlag);
  s.ECC = flag(r, sys::kErrorCorrected) ? 1 : 0;
  // Only a capital Y turns graphics on. GRAPHMODE is reduced to Y or N here, and write_pcbsys
  // writes that letter back.
  s.MODE = bin::get8(r, sys::kGraphics) == 'Y' ? -1 : 0;
  s.GRAPHMODE = s.MODE ? "Y" : "N";
  s.CHATSTATUS = bin::raw(r, sys::kChatStatus);
  s.USERNUM = bin::get16(r, sys::kUserNumber);
  // The user in record 1 of the users file is taken as the sysop.
  s.SYSOP = s.USERNUM == 1 ? 1 : 0;
  s.FIRST = bin::ctext(r, sys::kFirstName);
  s.LOGONMINS = bin::get16(r, sys::kLogonMinutes);
  s.LOGONHRS = bin::raw(r, sys::kLogonTime);
  s.TIMEALWD = bin::get16(r, sys::kMinutesAllowed);
  // The record counts kilobytes and the session bytes: 100 becomes 102400. write_pcbsys divides by
  // 1024 again, dropping any part of a kilobyte.
  s.ALLOWEDBYTES = bin::get16(r, sys::kKilobytesAllowed) * 1024;
  s.EXITFROM = bin::raw(r, sys::kExitFrom);
  s.TIME_LIMIT = bin::get16(r, sys::kMinutesLeft);
  s.NODENUM = bin::get8(r, sys::kNode);
  s.COMPORT = number16(bin::raw(r, sys::kPort));
  // With another code these four fields keep whatever the session already holds.
  if (code == kPcboardSys) {
    s.PASSWORD = bin::ctext(r, sys::kPassword);
    s.TIMEUSED = bin::get16(r, sys::kMinutesUsed);
    s.LANGUAGE = bin::text(r, sys::kLanguage);
    s.NAME = bin::ctext(r, sys::kFullName);
  }
}

void write_pcbsys(platform::Files& files, const DoorSession& s, const std::string& path,
                  int code) {
  std::array<uint8_t, kSysSize> r = s.PcbSysRecord;
  bin::put_text(r, sys::kDisplay, platform::str(s.DISPLAY));
  bin::put_text(r, sys::kPrinter, platform::str(s.PRINTER));
  bin::put_text(r, sys::kPageBell, platform::str(s.PAGEBELL));
  bin::put_text(r, sys::kCallAlarm, platform::str(s.CALLALARM));
  bin::put_text(r, sys::kSysopFlag, s.SYSOPFLAG);
  // The blanks run from offset 9 to 127 and cover every field of the other branch, so writing
  // those as well would undo the hang-up record. The toggles and sysop flag at 0 to 8 survive.
  if (s.HANGUP == 1) {
    bin::put_text(r, sys::kAfterToggles, "");
  } else {
    bin::put_text(r, sys::kGraphics, s.GRAPHMODE);
    bin::put_text(r, sys::kChatStatus, s.CHATSTATUS);
    bin::put16(r, sys::kMinutesUsed, s.TIMEUSED);
    bin::put16(r, sys::kKilobytesAllowed, s.ALLOWEDBYTES / 1024);
    if (code == kPcboardSys) bin::put_text(r, sys::kLanguage, platform::trim(s.LANGUAGE));
    // read_pcbsys stores this field in TIME_LIMIT, but TIMELEFT is what goes back, so it must be
    // set before the write.
    bin::put16(r, sys::kMinutesLeft, s.TIMELEFT);
  }
  write_record(files, path, 0, r);
}

void read_user(platform::Files& files, DoorSession& s, int caller) {
  std::string found = existing(files, s.USERSLOC, caller);
  if (s.USERNUM < 1) throw platform::RuntimeError(platform::Error::kBadRecordNumber, caller);
  std::string bytes;
  // Records count from 1: user 3 starts at 2 * 400 = 800.
  int64_t offset = (static_cast<int64_t>(s.USERNUM) - 1) * kUserSize;
  if (!files.read_at(found, offset, kUserSize, bytes))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, caller);
  // A record cut off by the end of the file is refused before the copy, so PcbUserRecord keeps its
  // former content.
  if (bytes.size() < kUserSize) throw platform::RuntimeError(platform::Error::kInputPastEnd, caller);
  std::copy(bytes.begin(), bytes.end(), s.PcbUserRecord.begin());
}

void write_user(platform::Files& files, DoorSession& s) {
  if (s.USERNUM < 1) throw platform::RuntimeError(platform::Error::kBadRecordNumber, 0);
  bin::Bytes r = s.PcbUserRecord;
  bin::put_text(r, user::kCity, s.CITY);
  bin::put_text(r, user::kWorkPhone, s.WPHONE);
  bin::put_text(r, user::kHomePhone, s.HPHONE);
  bin::put_text(r, user::kLastOn, yymmdd_of(s.LASTON));
  bin::put_text(r, user::kExpert, s.EXPERT);
  bin::put_text(r, user::kProtocol, s.PROTOCOL);
  bin::put_text(r, user::kLastScan, s.LASTSCAN);
  bin::putu8(r, user::kLevel, s.LEVEL);
  bin::put16(r, user::kTimesOn, s.TIMESON);
  bin::putu8(r, user::kPageLength, s.PAGELEN);
  bin::put16(r, user::kUploads, s.UPLOADS);
  bin::put16(r, user::kDownloads, s.DOWNLOADS);
  bin::put_text(r, user::kComment, s.USERCOMMENT);
  bin::put_text(r, user::kExpiry, s.EXPIRE);
  write_record(files, s.USERSLOC, (static_cast<int64_t>(s.USERNUM) - 1) * kUserSize, r);
}

// A date field that is not six characters is kept as it stands, both ways,
// so that a damaged date is written back unchanged instead of being shuffled
// anew at every call.
std::string laston_of(const std::string& yymmdd) {
  if (yymmdd.size() != 6) return yymmdd;
  // Positions count from 1: 940731 gives 07-31-94.
  return mid(yymmdd, 3, 2) + "-" + mid(yymmdd, 5, 2) + "-" + mid(yymmdd, 1, 2);
}

std::string yymmdd_of(const std::string& laston) {
  // Only the length and the two dashes are checked, not the digits: 07-31-94 gives 940731, while
  // 07/31/94 passes through unchanged.
  if (laston.size() != 8 || laston[2] != '-' || laston[5] != '-') return laston;
  return mid(laston, 7, 2) + mid(laston, 1, 2) + mid(laston, 4, 2);
}

void log_hangup(const DoorSession& s, const platform::Platform& p) {
  if (s.CALLERSLOC.empty()) return;  // no log named: nothing to append to
  platform::DateTime now = p.clock.now();
  const std::string lines[] = {
      "      Logged off from (" + s.PROGNAME + ")",
      "      Minutes Used:" + platform::str(s.TIMEUSED),
      mmddyy(now) + " (" + hhmm(now) + ") (" + num(s.NODENUM) + ") " + platform::trim(s.NAME) +
          " Off Normally",
      std::string(62, '*'),
  };
  std::string records;
  for (const std::string& l : lines) {
    // Cutting and padding to 62 characters plus CR and LF makes each record exactly 64 bytes, so a
    // long program or caller name cannot shift the records after it.
    std::string text = l.substr(0, 62);
    records += text + std::string(62 - text.size(), ' ') + "\r\n";
  }
  // Node 2 turns a configured CALLER into CALLER2; node 0 uses the name as it stands.
  std::string log = s.CALLERSLOC + (s.NODENUM > 0 ? num(s.NODENUM) : "");
  const std::string file = path_for_write(p.files, log);
  if (auto appended = p.files.append(file, records); !appended)
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, file,
                                 appended.reason());
}

}  // namespace dv::dropfile::pcb
