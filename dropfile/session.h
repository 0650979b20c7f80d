// The door session record: the caller, the line, the BBS and the clocks for
// the whole run of the door. The drop-file reader of the format in use fills
// it at start-up; the writer of the same format saves it back at exit.
//
// Field names follow the drop-file documentation: a dot becomes "_", the type
// suffix is dropped, and a text whose name differs from a number's only by the
// suffix keeps "_TEXT". Flags are -1/0 or 1/0 as noted.
//
// The record holds what the drop files carry and what their readers and
// writers need; the library's own settings and state (the last answer, the
// inactivity limit, the bulletin names, the carrier flags) live with the
// library.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dv::dropfile {

struct DoorSession {
  // Caller.
  std::string AGE;
  std::string ALIAS;
  std::string BIRTHDATE;
  std::string CALLSIGN;
  std::string CITY;
  std::string FIRST;
  std::string HPHONE;
  int32_t LEVEL = 0;
  std::string NAME;
  std::string PASSWORD;
  std::string SEX;
  int16_t SYSOP = 0;  // 1 true
  int16_t USERNUM = 0;
  std::string WPHONE;

  // Line and terminal.
  std::string ANSION;
  std::string ANSISUPPORT;
  std::string BAUDCONN;
  std::string BAUDOPEN;
  std::string BAUDRATE;
  std::string COLUMNS;
  int16_t COMPORT = 0;
  std::string DATABITS;
  int16_t DISPLAY = 0;   // -1 true
  int16_t ECC = 0;       // 1 or -1 true, by format
  int16_t GRAPHICS = 0;  // -1 true
  int16_t LOCALUSR = 0;  // 1 true
  std::string MNP;
  int16_t MODE = 0;  // -1 true
  int16_t NODENUM = 0;
  int16_t PAGELEN = 0;
  std::string PARITY_TEXT;
  int16_t PARITY = 0;
  std::string RTS;
  // The line as DOOR32.SYS describes it: 0 local, 1 serial, 2 telnet; and the
  // inherited descriptor of that line (-1: the standard input and output).
  int16_t COMMTYPE = 0;
  int32_t COMMHANDLE = -1;

  // Time.
  int16_t BANKED_TIME = 0;
  std::string EVENT;
  int32_t EXTRATIME = 0;
  std::string LASTON;
  std::string LASTONDATE;
  std::string LASTTIMEON;
  std::string LOGONHRS;
  int16_t LOGONMINS = 0;
  int32_t LOGONSECS = 0;
  std::string LOGONTIMEDATE;
  int16_t MINSCREDIT = 0;
  int32_t SECONDS = 0;
  int16_t TIMEADJUST = 0;
  int16_t TIMEALWD = 0;
  std::string TIMELASTCALL;
  int16_t TIMELEFT = 0;
  int16_t TIMENOW = 0;
  std::string TIMEOFF;
  int16_t TIMESON = 0;
  int16_t TIMEUSED = 0;

  // Transfer and message counters, carried through.
  int32_t ALLOWEDBYTES = 0;
  int32_t DAILY_BYTES_ALWD = 0;
  int32_t DLTODAY = 0;
  int32_t TOTAL_BYTES_TODAY = 0;
  int32_t DAILYDNLDBYTES = 0;
  int32_t TOTDNLDBYTES = 0;
  int32_t TOTUPLDBYTES = 0;
  int32_t MSGS_READ = 0;  // USERS.SYS holds 32 bits
  int32_t DLPERDAY = 0;
  int32_t DOOR_DL = 0;
  int32_t DOOR_KB = 0;
  int16_t DOORS_OPENED = 0;
  int16_t MAX_FILES = 0;
  int32_t DOWNLOADS = 0;
  int32_t UPLOADS = 0;
  int32_t MSGS_LEFT = 0;  // 32 bits in USERS.SYS, a 16-bit line of DOOR.SYS
  int32_t TOTAL_BYTES_ALWD = 0;
  int32_t TOTAL_KB_DL = 0;
  int32_t TOTAL_KB_UL = 0;

  // BBS and account, carried through for the writers.
  int16_t ACTIVE_MENU = 0;
  std::string ALREADYCONNECTED;
  int16_t BBSCOLOR = 0;
  std::string BBSDIR;
  std::string BBSNAME;
  std::string BBSSYS;
  std::string CALLERSLOC;
  std::string CNAMESLOC;
  std::string USERNETLOC;
  std::string USERSLOC;
  std::string CHATSTATUS;
  std::string COMMAND_LINE;
  std::string CONFREG;
  std::string CONSOLE;
  std::string DATADIR;
  std::string GFILESDIR;
  std::string LOG;
  int16_t DELETEFLAG = 0;
  std::string DOOR_LOGOFF;
  std::string DOORNUMBER;
  std::string DORINFO13TH;
  std::string ENTERDOOR;
  std::string EXITFROM;
  std::string EXPERT;
  std::string EXPIRE;
  int32_t EXPIREDLEVEL = 0;
  std::string FRONTEND;
  std::string LASTFAREA;
  std::string LASTMCONF;
  std::string MAXBAUD;
  std::string NODTELOCK;
  std::string SYSOPNEXT;
  std::string GOLD;
  std::string LANGUAGE;
  int16_t LASTCONF = 0;
  std::string LASTMSG;
  std::string LASTSCAN;
  std::string NETWORK_TEXT;
  int16_t NETWORK = 0;  // 1 true
  std::string PATHGEN;
  std::string PATHMAIN;
  int16_t PCB_VERSION = 0;
  std::string PCBDAT;
  std::string PROTOCOL;
  std::string SEC_LEVEL_NAME;
  std::string SYSLOC;
  std::string SYSOP_TEXT;  // the sysop's name as CHAIN.TXT gives it
  std::string SYSOPFIRST;
  std::string SYSOPLAST;
  std::string SYSOPNAME;
  std::string SYSOPFLAG;
  int16_t SYSTEM_FILE = 0;  // the format's code (formats.h)
  std::string USERCOMMENT;

  // Sysop toggles shown on the help line (-1 true).
  int16_t PRINTER = 0;
  int16_t PAGEBELL = 0;
  int16_t CALLALARM = 0;

  // The door's settings the drop-file code reads or sets: the driver-owned
  // line (DOOR32.SYS hands a telnet socket over as one), the line given on
  // the command line, and the door's name, which the PCBoard caller log
  // records.
  int16_t FOSSIL = 0;
  // 1: the command line gives the caller's line ("/FD" or "/H"), so any port
  // but 0 in the drop file means that line, however high its number.
  int16_t LINE_GIVEN = 0;
  std::string PROGNAME;

  // Used by the readers and writers.
  std::string PORTNAME;
  std::string BAUDLINE;
  std::string GRAPHMODE;
  int16_t HANGUP = 0;  // 1 true
  int16_t TIME_LIMIT = 0;
  int16_t TIME_DEBIT = 0;
  int16_t TIMEELAPSED = 0;
  std::string LAST;
  std::string SECSLEFT;
  std::string SYSFIRST;
  std::string SYSLAST;
  std::string DOORSYSOP;
  // DOOR.SYS line 44 as read when it gives the logon time on the 12-hour
  // clock ("4:59 pm"), written back unchanged; empty otherwise.
  std::string LOGONLINE;
  // The text drop file's bytes as read at start-up: its writer puts back the
  // lines past the ones it writes as the board wrote them.
  std::string SYSLOC_BYTES;
  std::array<uint8_t, 128> PcbSysRecord{};
  std::array<uint8_t, 400> PcbUserRecord{};
  std::array<uint8_t, 258> UsersSysRecord{};
};

}  // namespace dv::dropfile
