// The reading and writing rules every line-oriented drop file follows, and the
// small conversions the readers share: numbers, the port, the logon time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dropfile/session.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace dv::dropfile {

// Splits `contents` into lines 1 to `count`: a line ends at CR (a following LF
// is skipped) or at a lone LF, and a Ctrl-Z ends the text as it ends a DOS
// text file. Lines past the end are empty; `strip` drops surrounding blanks.
std::vector<std::string> split_lines(std::string_view contents, size_t count, bool strip);

// Reads lines 1 to `count` of the file matching `path` (letter case aside).
// Throws error 53 for `caller` when no file matches, 75 when it cannot be read.
std::vector<std::string> read_lines(platform::Files& files, const std::string& path, size_t count,
                                    bool strip, int caller);

// The whole file matching `path`; throws error 53 for `caller` when absent.
std::string read_whole(platform::Files& files, const std::string& path, int caller);

// The bytes of `contents` after its first `count` lines, counted as
// split_lines counts them; from an end-of-file mark met before that, the mark
// and what follows it.
std::string_view lines_after(std::string_view contents, size_t count);

// Reads lines 1 to `count` of the drop file s.SYSLOC (as read_lines) and
// keeps the file's bytes in s.SYSLOC_BYTES for its writer.
std::vector<std::string> read_drop_file(platform::Files& files, DoorSession& s, size_t count,
                                        bool strip, int caller);

// Replaces the drop file s.SYSLOC with `lines`, each ended by CR LF, followed
// by what the file read at start-up held past its first lines.size() lines,
// byte for byte.
void write_drop_file(platform::Files& files, const DoorSession& s,
                     const std::vector<std::string>& lines);

// The file to write for `path`: the existing file matching it, else the name
// in the directory matching its directory, else the path with "/" separators.
std::string path_for_write(platform::Files& files, const std::string& path);

// Rewrites the file for `path` in place with `lines`, each ended by CR LF,
// then the bytes `after`.
void write_lines(platform::Files& files, const std::string& path,
                 const std::vector<std::string>& lines, std::string_view after = {});

// The value of the leading number of `text`, halves to even, saturated.
int16_t number16(std::string_view text);
int32_t number32(std::string_view text);

// Decimal text without a leading blank.
std::string num(int64_t value);

// "Y" when `yes`, else "N".
inline std::string yes_no(bool yes) { return yes ? "Y" : "N"; }

// The port number of a port text: the number after its first three characters
// ("COM2" and "COM2:" give 2); a text shorter than that is a bare number.
int16_t port_number(std::string_view port);

// Sets COMPORT from PORTNAME; a port of 0 or less, or above 15, makes the
// session a console session (COMPORT 0, LOCALUSR 1, BAUDCONN "LOCAL"), except
// that with LINE_GIVEN any port but 0 is the given line (a board that hands
// the door a socket may write its descriptor as the port). Returns true for
// a console session.
bool apply_port_rule(DoorSession& s);

// Minutes since midnight of an HH:MM text: its first two characters times 60
// plus its last two.
int16_t logon_minutes(std::string_view hhmm);

// "HH:MM" and "MM-DD-YY" of a date and time.
std::string hhmm(const platform::DateTime& t);
std::string mmddyy(const platform::DateTime& t);

// LOGONHRS from the first five characters of a logon time-and-date text,
// blanks dropped, and LOGONMINS from it.
void set_logon_from(DoorSession& s, std::string_view time_and_date);

// LOGONHRS and LOGONMINS from the current time.
void set_logon_now(DoorSession& s, const platform::Clock& clock);

// Characters `from` (1-based) on, `n` of them, as far as `s` reaches.
std::string mid(std::string_view s, size_t from, size_t n = std::string::npos);
// The last `n` characters of `s` (all of it when shorter).
std::string right(std::string_view s, size_t n);

}  // namespace dv::dropfile
