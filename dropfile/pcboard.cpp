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

std::string existing(platform::Files& files, const std::string& path, int caller) {
  std::string found = platform::find_file(files, path);
  if (found.empty()) throw platform::RuntimeError(platform::Error::kFileNotFound, caller, path, ENOENT);
  return found;
}

void write_record(platform::Files& files, const std::string& path, int64_t offset,
                  bin::CBytes record) {
  std::string found = existing(files, path, 0);
  std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
  if (!files.write_at(found, offset, bytes))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, found, errno);
}

int16_t flag(bin::CBytes r, size_t at) { return bin::raw(r, at, 2) == "-1" ? -1 : 0; }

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
  return users_sys.substr(0, users_sys.size() - std::min<size_t>(9, users_sys.size())) +
         "PCBOARD.SYS";
}

void read_pcbsys(DoorSession& s, platform::Platform& p, const std::string& path, int code) {
  std::string found = platform::find_file(p.files, path);
  std::string bytes;
  if (found.empty() || !p.files.read_at(found, 0, kSysSize, bytes) || bytes.size() < kSysSize)
    unreadable(p, found.empty() ? path : found);
  std::copy(bytes.begin(), bytes.end(), s.PcbSysRecord.begin());
  bin::CBytes r = s.PcbSysRecord;
  // Boards that fill the text fields with NUL-ended strings leave bytes
  // after the NUL that are no part of the text.
  s.BAUDOPEN = bin::ctext(r, 13, 5);
  s.BAUDCONN = platform::upper(bin::ctext(r, 18, 5));
  if (s.BAUDCONN.empty()) {
    if (p.diagnostics)
      p.diagnostics->line("not started: " + found + " gives no connection speed (no caller)");
    throw platform::ProgramEnd{0};
  }
  s.DISPLAY = flag(r, 0);
  s.PRINTER = flag(r, 2);
  s.PAGEBELL = flag(r, 4);
  s.CALLALARM = flag(r, 6);
  s.SYSOPFLAG = bin::text(r, 8, 1);
  s.ECC = flag(r, 9) ? 1 : 0;
  s.MODE = r[11] == 'Y' ? -1 : 0;
  s.GRAPHMODE = s.MODE ? "Y" : "N";
  s.CHATSTATUS = bin::raw(r, 12, 1);
  s.USERNUM = bin::get16(r, 23);
  s.SYSOP = s.USERNUM == 1 ? 1 : 0;
  s.FIRST = bin::ctext(r, 25, 15);
  s.LOGONMINS = bin::get16(r, 52);
  s.LOGONHRS = bin::raw(r, 56, 5);
  s.TIMEALWD = bin::get16(r, 61);
  s.ALLOWEDBYTES = bin::get16(r, 63) * 1024;
  s.EXITFROM = bin::raw(r, 65, 1);
  s.TIME_LIMIT = bin::get16(r, 109);
  s.NODENUM = r[111];
  s.COMPORT = number16(bin::raw(r, 125, 1));
  if (code == kPcboardSys) {
    s.PASSWORD = bin::ctext(r, 40, 12);
    s.TIMEUSED = bin::get16(r, 54);
    s.LANGUAGE = bin::text(r, 80, 4);
    s.NAME = bin::ctext(r, 84, 25);
  }
}

void write_pcbsys(platform::Files& files, const DoorSession& s, const std::string& path,
                  int code) {
  std::array<uint8_t, kSysSize> r = s.PcbSysRecord;
  bin::put_text(r, 0, 2, platform::str(s.DISPLAY));
  bin::put_text(r, 2, 2, platform::str(s.PRINTER));
  bin::put_text(r, 4, 2, platform::str(s.PAGEBELL));
  bin::put_text(r, 6, 2, platform::str(s.CALLALARM));
  bin::put_text(r, 8, 1, s.SYSOPFLAG);
  if (s.HANGUP == 1) {
    bin::put_text(r, 9, kSysSize - 9, "");
  } else {
    bin::put_text(r, 11, 1, s.GRAPHMODE);
    bin::put_text(r, 12, 1, s.CHATSTATUS);
    bin::put16(r, 54, s.TIMEUSED);
    bin::put16(r, 63, s.ALLOWEDBYTES / 1024);
    if (code == kPcboardSys) bin::put_text(r, 80, 4, platform::trim(s.LANGUAGE));
    bin::put16(r, 109, s.TIMELEFT);
  }
  write_record(files, path, 0, r);
}

void read_user(platform::Files& files, DoorSession& s, int caller) {
  std::string found = existing(files, s.USERSLOC, caller);
  if (s.USERNUM < 1) throw platform::RuntimeError(platform::Error::kBadRecordNumber, caller);
  std::string bytes;
  int64_t offset = (static_cast<int64_t>(s.USERNUM) - 1) * kUserSize;
  if (!files.read_at(found, offset, kUserSize, bytes))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, caller);
  if (bytes.size() < kUserSize) throw platform::RuntimeError(platform::Error::kInputPastEnd, caller);
  std::copy(bytes.begin(), bytes.end(), s.PcbUserRecord.begin());
}

void write_user(platform::Files& files, DoorSession& s) {
  if (s.USERNUM < 1) throw platform::RuntimeError(platform::Error::kBadRecordNumber, 0);
  bin::Bytes r = s.PcbUserRecord;
  bin::put_text(r, 25, 24, s.CITY);
  bin::put_text(r, 61, 13, s.WPHONE);
  bin::put_text(r, 74, 13, s.HPHONE);
  bin::put_text(r, 87, 6, yymmdd_of(s.LASTON));
  bin::put_text(r, 98, 1, s.EXPERT);
  bin::put_text(r, 99, 1, s.PROTOCOL);
  bin::put_text(r, 101, 6, s.LASTSCAN);
  bin::putu8(r, 107, s.LEVEL);
  bin::put16(r, 108, s.TIMESON);
  bin::putu8(r, 110, s.PAGELEN);
  bin::put16(r, 111, s.UPLOADS);
  bin::put16(r, 113, s.DOWNLOADS);
  bin::put_text(r, 123, 30, s.USERCOMMENT);
  bin::put_text(r, 185, 6, s.EXPIRE);
  write_record(files, s.USERSLOC, (static_cast<int64_t>(s.USERNUM) - 1) * kUserSize, r);
}

// A date field that is not six characters is kept as it stands, both ways,
// so that a damaged date is written back unchanged instead of being shuffled
// anew at every call.
std::string laston_of(const std::string& yymmdd) {
  if (yymmdd.size() != 6) return yymmdd;
  return mid(yymmdd, 3, 2) + "-" + mid(yymmdd, 5, 2) + "-" + mid(yymmdd, 1, 2);
}

std::string yymmdd_of(const std::string& laston) {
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
    std::string text = l.substr(0, 62);
    records += text + std::string(62 - text.size(), ' ') + "\r\n";
  }
  std::string log = s.CALLERSLOC + (s.NODENUM > 0 ? num(s.NODENUM) : "");
  const std::string file = path_for_write(p.files, log);
  if (!p.files.append(file, records)) throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, file, errno);
}

}  // namespace dv::dropfile::pcb
