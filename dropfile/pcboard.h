// The parts the two PCBoard drop files share: the PCBOARD.SYS record, the
// caller's record of the board's users file, and the caller log.
#pragma once

#include <string>

#include "dropfile/pcboard_layout.h"
#include "dropfile/session.h"
#include "platform/platform.h"

namespace dv::dropfile::pcb {

// Error-report numbers of the two readers.
constexpr int kPcbSysCaller = 50;
constexpr int kUsersSysCaller = 55;

// The PCBOARD.SYS beside a USERS.SYS: the path without its last nine
// characters, followed by PCBOARD.SYS.
std::string pcbsys_beside(const std::string& users_sys);

// Reads the PCBOARD.SYS record of `path` into PcbSysRecord. A missing or short
// file rings the bell, shows "Error reading PCBOARD.SYS" on the local screen,
// waits 4 seconds and ends the program (ProgramEnd 0); an empty connect rate
// ends it at once without a word. Then maps the record; `code` 1 also takes
// the password, minutes used, language and full name.
void read_pcbsys(DoorSession& s, platform::Platform& p, const std::string& path, int code);

// Rewrites record 1 of the PCBOARD.SYS at `path` in place: the session's
// changes laid into the record as read, or, when HANGUP is 1, the fresh
// record of the toggles and 119 blanks. `code` 1 also writes the language.
void write_pcbsys(platform::Files& files, const DoorSession& s, const std::string& path,
                  int code);

// Reads record USERNUM of the users file USERSLOC into PcbUserRecord.
// Throws RuntimeError 53 (no file), 63 (record number below 1) or 62 (past
// the end), with `caller` as the line.
void read_user(platform::Files& files, DoorSession& s, int caller);

// Writes the session's fields into PcbUserRecord and it back in place.
void write_user(platform::Files& files, DoorSession& s);

// "YYMMDD" <-> "MM-DD-YY"; a text of another shape (empty, damaged) stays as
// it is, so the two are inverses and a date read is written back as it was.
std::string laston_of(const std::string& yymmdd);
std::string yymmdd_of(const std::string& laston);

// Appends the four 64-byte records of a call the door ended to the node's
// caller log (CALLERSLOC, with the node number appended when above 0).
void log_hangup(const DoorSession& s, const platform::Platform& p);

}  // namespace dv::dropfile::pcb
