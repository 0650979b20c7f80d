// The door context: the session record, the library's own state and the
// platform it runs on. One instance lives for the whole run; the game receives
// it by reference and every library operation takes it first.
#pragma once

#include <cstdint>
#include <string>

#include "dropfile/formats.h"
#include "dropfile/session.h"
#include "platform/platform.h"

namespace dv::door {

// The library's settings and state (besides the session record).
struct DoorState {
  // Settings. The game gives the version, the bulletin base name and the
  // inactivity limit before INITIALIZE; INITIALIZE sets the rest.
  std::string VERSION;  // shown after PROGNAME on the status line
  std::string EXENAME;  // base name of the top-ten list and its bulletins
  int16_t TIMEOUT = 0;  // inactivity limit in seconds; below 60 counts as 300
  std::string PARAM;    // the configuration file named on the command line
  int16_t IRQ = 0;      // the line's interrupt from the command line
  int16_t AUTO_RECYCLE = 0;  // nonzero: a lost carrier ends the door
  int16_t HI_ASCII = 0;      // nonzero: typed characters 128 to 255 are taken
  int16_t SYSOPKEYS = 0;     // 1: the caller's arrow keys answer as UP, DOWN ...
  int16_t NO_STATUS = 0;     // nonzero: no status line on the local screen

  // Top-ten bulletin: the bulletin path the top-ten list names.
  std::string BLTPATH;

  // Output (cursor bookkeeping and the two fixed strings).
  int16_t CUR_ROW = 1;
  int16_t CUR_COL = 1;
  std::string ESC = "\x1b";
  std::string CRLF = "\r\n";

  // Input: the last answer (the library's line ends look at it).
  std::string RESPONSE;
  int32_t LASTKEY_SECS = 0;
  int16_t NO_NEWLINE = 0;

  // Clocks.
  int16_t DOOR_START_MIN = 0;
  int16_t DOOR_MINS = 0;
  // The last idle line refresh: the last-key second its idle time was
  // counted from and the refresh window it fell in (-1: none yet). Each
  // window of an idle period refreshes the line once.
  int32_t refreshed_from = -1;
  int refreshed_window = -1;

  // Status line and sysop functions.
  int16_t HELP_SHOWN = 0;
  int16_t CHAT_ACTIVE = 0;
  // Minute of the day the running chat began (while CHAT_ACTIVE is 1).
  int16_t CHAT_START_MIN = 0;

  // Start-up and line.
  int16_t FOSSIL_STATUS = 0;
  // True while a lost carrier is to be handled when a send or a data-waiting
  // check notices it.
  bool carrier_event_armed = false;
  // True from a send that found the carrier gone (the event armed, with
  // AUTO_RECYCLE) until the next statement boundary runs the carrier-loss
  // handling (check_carrier): nothing is sent to the line meanwhile.
  bool carrier_event_raised = false;
  // True once the statement boundary after a send the caller did not take
  // (the line's output stalled) has begun ending the session.
  bool stall_handled = false;
  // 1: the carrier was lost and the door carries on without its caller.
  int16_t NOCARRIER = 0;
  // DV.CFG line 7: how the line carries the caller's bytes (see line_setup.h).
  std::string LINE_SETTINGS;

  // Exit: the program's exit code (SETERROR) and a run-time error the game
  // resumed after, logged again by the exit.
  int exit_code = 0;
  bool error_resumed = false;
  int resumed_errnum = 0;
  int resumed_line = 0;
  // The file that error concerned ("" when none) and the system's reason.
  std::string resumed_file;
  int resumed_system_error = 0;
};

struct Door {
  explicit Door(platform::Platform& platform) : p(platform) {}
  platform::Platform& p;
  dropfile::DoorSession s;
  DoorState st;
};

}  // namespace dv::door
