// The drop-file readers and writers, and the checks and name rules they share.
//
// Each reader reads the file named by session.SYSLOC (and the files derived
// from it), stores its format code in SYSTEM_FILE and fills the record; each
// writer rewrites the drop file from the record. Failures are RuntimeErrors.
#pragma once

#include <string>

#include "dropfile/session.h"
#include "platform/platform.h"

namespace dv::dropfile {

// Returns when a file matching `path` exists. Otherwise clears the local
// screen, sounds the bell, shows "Error reading System File!!" in light red at
// row 19, column 20, waits 3 seconds and throws RuntimeError(53, caller).
void CHECKSYSLOC(platform::Platform& p, const std::string& path, int caller);

// Capitalises a person's name in place (John O'Brien-Smith, Bob Jones IV).
void NAMECASE(std::string& name);
// Returns the name-cased copy of `name`.
std::string NAMECASE2(const std::string& name);

void GETPCBSYS(DoorSession& s, platform::Platform& p);
void GETUSERSYS(DoorSession& s, platform::Platform& p);
void GETPCBDAT(DoorSession& s, platform::Platform& p);
void GETDOORSYS(DoorSession& s, platform::Platform& p);
void GETCALLINFO(DoorSession& s, platform::Platform& p);
void GETCHAIN(DoorSession& s, platform::Platform& p);
void GETDORINFO(DoorSession& s, platform::Platform& p);
void GETSFDOORS(DoorSession& s, platform::Platform& p);
void GETUSERINFO(DoorSession& s, platform::Platform& p);
void GETGTUSER(DoorSession& s, platform::Platform& p);
void GETTRIBBS(DoorSession& s, platform::Platform& p);

void PUTPCBSYS(DoorSession& s, platform::Platform& p);
void PUTUSERSYS(DoorSession& s, platform::Platform& p);
void PUTDOORSYS(DoorSession& s, platform::Platform& p);
void PUTCALLINFO(DoorSession& s, platform::Platform& p);
void PUTDORINFO(DoorSession& s, platform::Platform& p);
void PUTSFDOORS(DoorSession& s, platform::Platform& p);
void PUTUSERINFO(DoorSession& s, platform::Platform& p);
void PUTTRIBBS(DoorSession& s, platform::Platform& p);

}  // namespace dv::dropfile
