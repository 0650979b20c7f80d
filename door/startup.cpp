// Door start-up: the command line, DV.CFG, the drop file, the clocks and the
// serial port.
#include "door/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "door/clock.h"
#include "door/command_tail.h"
#include "door/exit.h"
#include "door/line_setup.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/status_line.h"
#include "dropfile/dropfiles.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_lines.h"

namespace dv::door {

namespace {

using platform::Error;
using platform::RuntimeError;

// Replaces the first occurrence of `token` (upper case) in `text` by
// `value`, the token's letters matched in either case.
void expand(std::string& text, const std::string& token, const std::string& value) {
  size_t at = platform::upper(text).find(token);
  if (at != std::string::npos) text.replace(at, token.size(), value);
}

// The tokens of DV.CFG line 1, each replaced once, in this order: PCBoard's
// and WildCat!'s node variables, then those other boards set for their doors
// (the node directory and node number of one, the instance of another), and
// the node number "/N" gives on the command line.
void expand_tokens(Door& d, std::string& path, int node) {
  for (const char* name :
       {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID", "SBBSNODE", "SBBSNNUM", "WWIV_INSTANCE"})
    expand(path, std::string("%") + name + "%", d.p.env.get(name));
  expand(path, "%NODE%", node >= 0 ? std::to_string(node) : std::string());
}

// The local test session: the sysop plays at the console.
void local_setup(Door& d) {
  platform::DateTime now = d.p.clock.now();
  auto& s = d.s;
  s.NAME = s.FIRST = "SysOp";
  s.TIME_LIMIT = 999;
  s.TIMESON = 1;
  s.BBSSYS = "Local";
  s.COMPORT = 1;
  s.SYSOP = 1;
  s.LOCALUSR = 1;
  s.NODENUM = 1;
  s.DISPLAY = -1;
  s.LOGONHRS = platform::two_digits(now.hour) + ":" + platform::two_digits(now.minute);
  s.LOGONMINS = static_cast<int16_t>(now.hour * 60 + now.minute);
  s.LASTON = platform::two_digits(now.month) + platform::two_digits(now.day) +
               platform::two_digits(now.year);
  s.BAUDCONN = s.BAUDOPEN = "LOCAL";
  s.GRAPHICS = s.MODE = -1;
}

[[noreturn]] void end_program(Door& d) { throw platform::ProgramEnd{d.st.exit_code}; }

[[noreturn]] void no_configuration(Door& d) {
  tell_sysop(d, "not started: no configuration file named on the command line");
  error_banner(d);
  local_text(d, 20, 20, "No Configuration file has been specified!", 0x07);
  // The wait keeps the message readable before the program ends.
  DE_LAY(d, 3);
  end_program(d);
}

// SYSLOC is already upper-cased and expanded here, so the message shows the path that was really
// looked up.
[[noreturn]] void unknown_drop_file(Door& d) {
  tell_sysop(d, "not started: " + d.st.PARAM + " names the drop file \"" + d.s.SYSLOC +
                    "\", which is none of the formats the door reads");
  d.p.screen.bell();
  local_lines(d,
              "\r\nConfiguration error!  You must specify the path to one of the following:\r\n"
              "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,\r\n"
              "DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, or TRIBBS.SYS.\r\n");
  DE_LAY(d, 3);
  end_program(d);
}

// Configuration lines 5 and 6, read for a drop file that carries no port
// and node (GTUSER.BBS).
void read_port_and_node(Door& d, const std::vector<std::string>& lines) {
  auto line = [&](size_t index) {
    return index < lines.size() ? platform::trim(lines[index]) : std::string();
  };
  const int16_t port = platform::round_int16(platform::val(line(4)));
  const int16_t node = platform::round_int16(platform::val(line(5)));
  d.s.COMPORT = port < 1 ? int16_t{1} : port;
  d.s.PORTNAME = port < 1 ? std::string("1") : line(4);
  d.s.NODENUM = node < 1 ? int16_t{1} : node;
}

void read_drop_file(Door& d, const std::vector<std::string>& lines) {
  const dropfile::DropFormat* format = dropfile::format_for_path(d.s.SYSLOC);
  if (!format) unknown_drop_file(d);
  if (format->port_from_configuration) read_port_and_node(d, lines);
  format->read(d.s, d.p);
  // The name goes into the game's files and before every caller who views
  // the top ten: whatever a board's file holds, it carries no control.
  d.s.NAME = dropfile::caller_name(d.s.NAME);
  d.s.FIRST = dropfile::caller_name(d.s.FIRST);
}

// DV.CFG: the drop file, the board's name and the sysop's names. `node` is
// the node number the command line gives, or -1.
void read_configuration(Door& d, int node) {
  const std::string path = platform::find_file(d.p.files, d.st.PARAM);
  std::string contents;
  if (path.empty()) throw RuntimeError(Error::kFileNotFound, 0, d.st.PARAM, ENOENT);
  if (auto read = d.p.files.read(path, contents); !read)
    throw RuntimeError(Error::kFileNotFound, 0, path, read.reason());
  const std::vector<std::string> lines = platform::text_lines(contents);
  if (lines.size() < 4) throw RuntimeError(Error::kInputPastEnd, 0, path);
  auto& s = d.s;
  // The path as the sysop wrote it: it is opened so, found again ignoring
  // letter case only when no file has that name, and named so in every
  // error line; the format is told by its name in any case.
  s.SYSLOC = platform::trim(lines[0]);
  expand_tokens(d, s.SYSLOC, node);
  s.BBSSYS = platform::trim(lines[1]);
  s.SYSOPFIRST = platform::trim(lines[2]);
  s.SYSOPLAST = platform::trim(lines[3]);
  s.SYSOPNAME = s.SYSOPFIRST + " " + s.SYSOPLAST;
  d.st.LINE_SETTINGS = lines.size() > 6 ? platform::trim(lines[6]) : std::string();
  if (parse_line_settings(d.st.LINE_SETTINGS).headless && d.p.sysop_screen_off)
    d.p.sysop_screen_off();
  read_drop_file(d, lines);
}

void dos_version_check(Door& d) {
  // A platform that gives no version counts as 1 in GETDOSV and is therefore refused here.
  if (GETDOSV(d).major >= 3) return;
  tell_sysop(d, "not started: the system version is older than 3.0");
  d.p.screen.bell();
  clear_local(d);
  local_lines(d, "\r\nThis program requires the use of DOS 3.x and above!!\r\n");
  d.p.screen.bell();
  DE_LAY(d, 3);
  EXIT_DOOR(d, "N");
}

// Tells the platform which descriptors the caller's line will be, before
// the status rows are drawn, so that a terminal that is his line never shows
// the sysop's screen. A COM device is known by its name already.
void name_the_line(Door& d) {
  if (!d.p.caller_line) return;
  const int descriptor = line_options(d).descriptor;
  if (descriptor >= 0) {
    d.p.caller_line(descriptor, descriptor);
  } else if (d.s.FOSSIL == 1) {
    d.p.caller_line(0, 1);
  }
}

// A session nobody sees says so once, on the sysop's diagnostic line.
void say_why_unseen(Door& d) {
  if (!d.p.no_sysop_screen) return;
  const std::string why = d.p.no_sysop_screen();
  if (!why.empty()) tell_sysop(d, "the session runs without the sysop's screen: " + why);
}

void start_up(Door& d) {
  dos_version_check(d);
  d.s.TIME_DEBIT = 0;
  d.st.CRLF = "\r\n";
  d.st.ESC = "\x1b";
  platform::DateTime now = d.p.clock.now();
  d.st.DOOR_START_MIN = static_cast<int16_t>(now.hour * 60 + now.minute);
  d.st.LASTKEY_SECS = TIMEX(d);
  d.st.SYSOPKEYS = 0;
  d.st.AUTO_RECYCLE = 1;
  d.st.NOCARRIER = 0;
  d.st.CUR_ROW = d.st.CUR_COL = 1;
  d.p.screen.set_window(1, 23);

  CommandTail tail = parse_command_tail(d.p.command_tail, d.p.env.get("IRQ"));
  d.st.PARAM = tail.param;
  d.st.IRQ = tail.irq;
  if (tail.fossil) d.s.FOSSIL = 1;
  d.s.LINE_GIVEN = tail.fossil || tail.handle >= 0 ? 1 : 0;
  // A line the command line names is known before anything is drawn, the
  // screens of a start-up that goes wrong included.
  if (tail.handle >= 0 && d.p.caller_line) d.p.caller_line(tail.handle, tail.handle);
  if (tail.local) {
    local_setup(d);
  } else {
    if (d.st.PARAM.empty()) no_configuration(d);
    read_configuration(d, tail.node);
  }

  if (d.s.FIRST.empty() && d.s.NAME.find(' ') != std::string::npos)
    d.s.FIRST = d.s.NAME.substr(0, d.s.NAME.find(' '));
  // No Linux board seats its sysop at a console: its own log-on comes
  // through a terminal like any caller's. A drop file that gives no line
  // (port 0, a console comm type) has the caller on the standard input and
  // output, as with "/FD"; only "LOCAL" is a session at the console.
  if (!tail.local && d.s.BAUDCONN == "LOCAL") d.s.FOSSIL = 1;
  d.s.LOCALUSR = tail.local ? 1 : 0;
  if (d.s.LOCALUSR == 0) name_the_line(d);

  time_accounting(d);
  STATUSLINE(d);
  d.st.CUR_ROW = static_cast<int16_t>(std::clamp(d.p.screen.cursor_row(), 1, 23));
  d.st.CUR_COL = static_cast<int16_t>(std::clamp(d.p.screen.cursor_col(), 1, 80));
  if (d.s.LOCALUSR == 0) {
    open_port(d);
    d.st.carrier_event_armed = true;
  }
  say_why_unseen(d);
}

}  // namespace

void open_port(Door& d) {
  d.st.FOSSIL_STATUS = 0;
  const bool fossil = d.s.FOSSIL == 1;
  const platform::LineOptions options = line_options(d);
  d.p.line.set_options(options);
  errno = 0;  // what a failed open leaves here is its reason
  const bool opened = d.p.line.open(d.s.COMPORT, d.st.IRQ, fossil, d.st.FOSSIL_STATUS);
  if (fossil && d.st.FOSSIL_STATUS != 0x1954) {
    tell_sysop(d, "/FD: the standard input and output are not open, so there is no line "
                  "to the caller");
    CLRSCRN(d, 0);
    DIS_PLAY(d, "Fossil driver not initialized!",
             {.fg = 12, .blink = 1, .row = 10, .newline = 1, .centre = 1});
    DE_LAY(d, 5);
    return;
  }
  if (!opened && !fossil) {
    const int err = errno;
    const std::string line = options.descriptor >= 0
                                 ? "descriptor " + std::to_string(options.descriptor)
                                 : d.p.line.device_name(d.s.COMPORT);
    throw RuntimeError(Error::kDeviceUnavailable, 0, line, err);
  }
}

void INITIALIZE(Door& d) {
  try {
    // Failures of the configuration file and of the port both arrive here as RuntimeError and are
    // handed to ERRORS with their line.
    start_up(d);
  } catch (const RuntimeError& e) {
    ERRORS(d, e, e.line());
  }
}

DosVersion GETDOSV(Door& d) {
  return {static_cast<int16_t>(d.p.dos_major == 0 ? 1 : d.p.dos_major),
          static_cast<int16_t>(d.p.dos_minor)};
}

}  // namespace dv::door
