// The drop-file readers and writers, one format to a source file (doorsys.cpp,
// dorinfo.cpp, callinfo.cpp, userinfo.cpp, chain.cpp, sfdoors.cpp, gtuser.cpp,
// tribbs.cpp, pcbsys.cpp, userssys.cpp, door32.cpp), and the checks and name
// rules they share (checks.cpp). The door reaches them through the format
// table (formats.h).
//
// Each reader reads the file named by session.SYSLOC (and the files derived
// from it), stores its format code in SYSTEM_FILE and fills the record; each
// writer rewrites the drop file from the record. Failures are RuntimeErrors
// (53 for a missing file, with the reader's number as the line), except where
// a reader ends the program itself by throwing platform::ProgramEnd, as noted.
//
// The path may be spelt in upper case: the board's file is found whatever
// the case of its letters. Text lines end at CR, CR LF or a lone LF. Text
// files are replaced whole (never left half written); the PCBoard binary
// records are written in place, every other byte of the file kept.
#pragma once

#include <string>
#include <string_view>

#include "dropfile/formats.h"
#include "dropfile/session.h"
#include "platform/platform.h"

namespace dv::dropfile {

// Returns when a file matching `path` exists. Otherwise clears the local
// screen, sounds the bell, shows "Error reading System File!!" in light red at
// row 19, column 20, waits 3 seconds and throws error 53 "File not found" for `caller`.
void CHECKSYSLOC(platform::Platform& p, const std::string& path, int caller);

// Capitalises a person's name in place (John O'Brien-Smith, Bob Jones IV).
void NAMECASE(std::string& name);
// Returns the name-cased copy of `name`.
std::string NAMECASE2(const std::string& name);

// The longest caller name the game keeps: a board's name field may be of
// any length, the player file's and the top-ten list's are not.
constexpr size_t kCallerNameLength = 40;
// A caller's name as the board gave it, made fit to put before other
// callers: no control character (codes 0 to 31) and no DEL, at most
// kCallerNameLength characters.
std::string caller_name(std::string_view name);

// PCBOARD.SYS (code 1), then PCBOARD.DAT and the caller's users-file record.
// A PCBOARD.SYS shorter than its record shows "Error reading PCBOARD.SYS",
// waits 4 seconds and throws ProgramEnd{0}; an empty connect rate throws
// ProgramEnd{0} at once, silently. Other failures: RuntimeError, line 50.
void GETPCBSYS(DoorSession& s, platform::Platform& p);
// USERS.SYS (code 2) with the PCBOARD.SYS beside it (missing or short: the
// same message and ProgramEnd as above), PCBOARD.DAT and the users file.
// Other failures: RuntimeError, line 55.
void GETUSERSYS(DoorSession& s, platform::Platform& p);
// PCBDAT from the environment variable PCBDAT or beside the drop file, and
// the users file, caller log, conference and network paths it names.
void GETPCBDAT(DoorSession& s, platform::Platform& p);
void GETDOORSYS(DoorSession& s, platform::Platform& p);    // code 3
void GETCALLINFO(DoorSession& s, platform::Platform& p);   // code 4
void GETCHAIN(DoorSession& s, platform::Platform& p);      // code 5
void GETDORINFO(DoorSession& s, platform::Platform& p);    // code 6
void GETSFDOORS(DoorSession& s, platform::Platform& p);    // code 7
// Code 8: reads the DOOR.SYS of the same directory (GETDOORSYS, SYSLOC kept
// as the USERINFO.DAT path), then lays USERINFO.DAT over it. The caller
// needs no separate GETDOORSYS; calling it first does no harm.
void GETUSERINFO(DoorSession& s, platform::Platform& p);
// Code 9. REQUIRES: PORTNAME, COMPORT and NODENUM set from the configuration.
void GETGTUSER(DoorSession& s, platform::Platform& p);
void GETTRIBBS(DoorSession& s, platform::Platform& p);     // code 10
// Code 11, DOOR32.SYS: the line's type and descriptor (COMMTYPE, COMMHANDLE),
// the caller and his time. Not written back. Failures: RuntimeError, line 32.
void GETDOOR32(DoorSession& s, platform::Platform& p);

// The caller's users-file record; then PCBOARD.SYS record 1 (with HANGUP 1
// the hang-up record and the caller-log entry).
void PUTPCBSYS(DoorSession& s, platform::Platform& p);
// As PUTPCBSYS for the PCBOARD.SYS beside USERS.SYS (the log only for a
// remote caller), then USERS.SYS record 1.
void PUTUSERSYS(DoorSession& s, platform::Platform& p);
void PUTDOORSYS(DoorSession& s, platform::Platform& p);
void PUTCALLINFO(DoorSession& s, platform::Platform& p);
void PUTDORINFO(DoorSession& s, platform::Platform& p);
void PUTSFDOORS(DoorSession& s, platform::Platform& p);
// Writes USERINFO.DAT only; line 16 is "Y" when HANGUP is 1.
void PUTUSERINFO(DoorSession& s, platform::Platform& p);
void PUTTRIBBS(DoorSession& s, platform::Platform& p);

}  // namespace dv::dropfile
