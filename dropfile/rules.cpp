/*
 * Loads line-oriented drop files into numbered strings, saves them back, and turns their texts
 * into ports and times. read_drop_file keeps the raw bytes in the session, and write_drop_file
 * later takes from them whatever lies past the lines it writes, so the read has to come first.
 * Both directions count lines through platform::TextLines and so agree on where a line ends. The
 * logon setters derive LOGONMINS from LOGONHRS, which keeps the two fields in step.
 */
#include "dropfile/rules.h"

#include <cerrno>
#include <cstdio>

#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_lines.h"

namespace dv::dropfile {

std::vector<std::string> split_lines(std::string_view contents, size_t count, bool strip) {
  // Sized up front, so a caller may index any line up to count even when the file is shorter; line
  // n of the file sits at index n - 1.
  std::vector<std::string> lines(count);
  platform::TextLines reader(contents);
  std::string_view text;
  for (size_t line = 0; line < count && reader.next(text); ++line)
    lines[line] = strip ? platform::trim(text) : std::string(text);
  return lines;
}

std::string read_whole(platform::Files& files, const std::string& path, int caller) {
  std::string found = platform::find_file(files, path);
  if (found.empty()) throw platform::RuntimeError(platform::Error::kFileNotFound, caller, path, ENOENT);
  std::string contents;
  if (auto read = files.read(found, contents); !read)
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, caller, found,
                                 read.reason());
  return contents;
}

std::vector<std::string> read_lines(platform::Files& files, const std::string& path, size_t count,
                                    bool strip, int caller) {
  return split_lines(read_whole(files, path, caller), count, strip);
}

std::string_view lines_after(std::string_view contents, size_t count) {
  platform::TextLines reader(contents);
  std::string_view text;
  // The body is empty because the call to next does the work, moving the reader on by one line.
  // The result is a view, so contents must outlive it.
  for (size_t line = 0; line < count && reader.next(text); ++line) {
  }
  return reader.rest();
}

std::vector<std::string> read_drop_file(platform::Files& files, DoorSession& s, size_t count,
                                        bool strip, int caller) {
  s.SYSLOC_BYTES = read_whole(files, s.SYSLOC, caller);
  return split_lines(s.SYSLOC_BYTES, count, strip);
}

void write_drop_file(platform::Files& files, const DoorSession& s,
                     const std::vector<std::string>& lines) {
  write_lines(files, s.SYSLOC, lines, lines_after(s.SYSLOC_BYTES, lines.size()));
}

std::string path_for_write(platform::Files& files, const std::string& path) {
  std::string found = platform::find_file(files, path);
  if (!found.empty()) return found;
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  size_t slash = p.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return p;
  std::string dir = platform::find_file(files, p.substr(0, slash));
  return dir.empty() ? p : dir + p.substr(slash);
}

void write_lines(platform::Files& files, const std::string& path,
                 const std::vector<std::string>& lines, std::string_view after) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  out += after;
  // The drop file is the board's: rewritten in place, it stays the board's
  // file, and the board's node directory need not be the door's to write.
  files.rewrite(path_for_write(files, path), out);
}

int16_t number16(std::string_view text) { return platform::round_int16(platform::val(text)); }
int32_t number32(std::string_view text) { return platform::round_int32(platform::val(text)); }

std::string num(int64_t value) { return std::to_string(value); }

int16_t port_number(std::string_view port) {
  return number16(port.size() < 3 ? port : port.substr(3));
}

bool apply_port_rule(DoorSession& s) {
  s.COMPORT = port_number(s.PORTNAME);
  if (s.COMPORT > 0 && s.COMPORT <= 15) return false;
  // Port 20 gets this far: with LINE_GIVEN 1 it stays 20, otherwise it falls through to a console
  // session.
  if (s.COMPORT != 0 && s.LINE_GIVEN == 1) return false;
  s.COMPORT = 0;
  s.LOCALUSR = 1;
  s.BAUDCONN = "LOCAL";
  return true;
}

int16_t logon_minutes(std::string_view hhmm) {
  // "09:05" gives 9 * 60 + 5 = 545.
  return platform::round_int16(platform::val(mid(hhmm, 1, 2)) * 60 +
                               platform::val(right(hhmm, 2)));
}

std::string hhmm(const platform::DateTime& t) {
  char buf[16];
  // The remainders hold each part to two digits, so the text fits buf whatever the clock returns.
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour % 100, t.minute % 100);
  return buf;
}

std::string mmddyy(const platform::DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", t.month % 100, t.day % 100, t.year % 100);
  return buf;
}

void set_logon_now(DoorSession& s, const platform::Clock& clock) {
  s.LOGONHRS = hhmm(clock.now());
  s.LOGONMINS = logon_minutes(s.LOGONHRS);
}

void set_logon_from(DoorSession& s, std::string_view time_and_date) {
  std::string hrs;
  for (char c : mid(time_and_date, 1, 5))
    if (c != ' ') hrs += c;
  s.LOGONHRS = hrs;
  s.LOGONMINS = logon_minutes(hrs);
}

std::string mid(std::string_view s, size_t from, size_t n) {
  // Position 0 would wrap in from - 1, and a start well past the end would make substr throw.
  if (from < 1 || from > s.size()) return "";
  return std::string(s.substr(from - 1, n));
}

std::string right(std::string_view s, size_t n) {
  // The size test comes first because s.size() - n would wrap when n is the larger.
  return std::string(n >= s.size() ? s : s.substr(s.size() - n));
}

}  // namespace dv::dropfile
