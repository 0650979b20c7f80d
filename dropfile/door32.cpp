// DOOR32.SYS: eleven lines that describe the line as a descriptor the board
// hands over (a socket, a serial device, or none for a console caller), the
// caller and his time. Boards differ in small ways and the reader takes them
// all: a twelfth (blank) line, LF line ends, a minutes count far beyond what
// the time fields hold, a telnet caller on the standard input and output
// (handle -1), and a console comm type written beside a live socket.
#include "dropfile/dropfiles.h"
#include "dropfile/rules.h"
#include "platform/basic.h"

namespace dv::dropfile {

namespace {

constexpr int kCaller = 32;  // identifies this reader in the error report
constexpr int16_t kConsole = 0;
constexpr int16_t kSerial = 1;
constexpr int16_t kTelnet = 2;

// The comm type as given, or telnet when a console type sits beside a
// descriptor that is a live socket (some boards write 0 for every caller).
int16_t comm_type(const std::string& text, int32_t handle, platform::Line& line) {
  int16_t type = number16(text);
  if (type == kConsole && handle >= 0 && line.is_socket(handle)) return kTelnet;
  return type == kSerial || type == kTelnet ? type : kConsole;
}

void console_caller(DoorSession& s) {
  s.COMPORT = 0;
  s.BAUDCONN = "LOCAL";
  s.LOCALUSR = 1;
}

// A remote caller on the handed-over line; the rate text is kept as given.
void remote_caller(DoorSession& s, const std::string& rate) {
  s.COMPORT = 1;
  s.BAUDCONN = rate.empty() ? std::string("0") : rate;
  s.LOCALUSR = 0;
  // Telnet on the standard input and output is the driver-owned line.
  if (s.COMMTYPE == kTelnet && s.COMMHANDLE < 0) s.FOSSIL = 1;
}

}  // namespace

void GETDOOR32(DoorSession& s, platform::Platform& p) {
  s.SYSTEM_FILE = kDoor32;
  CHECKSYSLOC(p, s.SYSLOC, kCaller);
  std::vector<std::string> l = read_lines(p.files, s.SYSLOC, 11, true, kCaller);
  s.COMMHANDLE = l[1].empty() ? -1 : number32(l[1]);
  s.COMMTYPE = comm_type(l[0], s.COMMHANDLE, p.line);
  s.PORTNAME = l[1];
  if (s.COMMTYPE == kConsole) {
    console_caller(s);
  } else {
    remote_caller(s, l[2]);
  }
  s.BAUDOPEN = s.BAUDCONN;
  s.BBSNAME = l[3];
  s.USERNUM = number16(l[4]);
  s.NAME = l[5].empty() ? l[6] : l[5];
  s.ALIAS = l[6];
  s.LEVEL = number32(l[7]);
  s.TIME_LIMIT = number16(l[8]);  // saturates: "unlimited" boards write huge counts
  s.GRAPHMODE = l[9];
  s.MODE = number16(l[9]) > 0 ? -1 : 0;  // ANSI, Avatar, RIP and beyond all take colour
  s.NODENUM = number16(l[10]);
  if (s.NODENUM <= 0) s.NODENUM = 1;
  s.SYSOP = s.USERNUM == 1 ? 1 : 0;
  s.DISPLAY = -1;
  s.TIMESON = 1;
  s.LASTON = "01-01-80";
  set_logon_now(s, p.clock);
}

}  // namespace dv::dropfile
