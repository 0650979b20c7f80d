// The door exit and the run-time error report: every way out of the door.
#include "door/exit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "door/blocks.h"
#include "door/clock.h"
#include "door/command_tail.h"
#include "door/error_log.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/watchdog.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::door {

namespace {

constexpr const char* kErrorLog = "LINTEL.ERR";

// Blanks that centre a text of `n` characters (at most 78 counted) on 80
// columns for a caller without ANSI, halves rounded to even.
std::string centring_blanks(size_t n) {
  int count = platform::round_int16((80.0 - static_cast<double>(std::min<size_t>(n, 78))) / 2);
  return std::string(static_cast<size_t>(std::max(count, 0)), ' ');
}

void goodbye(Door& d) {
  const std::string bbs = platform::trim(d.s.BBSSYS);
  std::string thanks = "Thank you for using ^" + d.s.PROGNAME + "^";
  std::string reloads = "Please wait while |" + bbs + "| reloads.";
  const int centre = d.s.GRAPHICS == -1 ? 1 : 0;
  if (!centre) {
    thanks = centring_blanks(("Thank you for using " + d.s.PROGNAME).size()) + thanks;
    reloads = centring_blanks(("Please wait while " + bbs + " RELOADS.").size()) + reloads;
  }
  OUT_PUT(d, 1);
  DIS_PLAY(d, thanks, {.fg = 14, .newline = 1, .centre = centre, .markup = 1});
  OUT_PUT(d, 1);
  DIS_PLAY(d, reloads, {.fg = 11, .centre = centre, .markup = 1});
  DIS_PLAY(d, " ", {.fg = 11, .newline = 1});
}

[[noreturn]] void report(Door& d, int errnum, int line, const std::string& file,
                         int system_error);

// Appends `record` to LINTEL.ERR; when it cannot be written (a directory the
// door may not write), the sysop reads the record on standard error instead.
void log_error(Door& d, const std::string& record) {
  const platform::FileResult appended = d.p.files.append(kErrorLog, record);
  if (appended) return;
  const int err = appended.reason();
  std::string line = record;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  tell_sysop(d, std::string("cannot write ") + kErrorLog + ": " + std::strerror(err) +
                    "; the record: " + line);
}

void unknown_format(Door& d) {
  error_banner(d);
  local_text(d, 20, 20, "Error writing System File!!", 0x07);
  DE_LAY(d, 4);
}

void write_drop_file(Door& d) {
  const dropfile::DropFormat& format = dropfile::format_coded(d.s.SYSTEM_FILE);
  if (!format.known()) return unknown_format(d);
  if (!format.write) return;  // the board's file stays as the board wrote it
  try {
    format.write(d.s, d.p);
  } catch (const platform::RuntimeError& e) {
    ERRORS(d, e, e.line());
  }
}

void hang_up(Door& d) {
  SETERROR(d, dropfile::format_coded(d.s.SYSTEM_FILE).hangup_exit_code);
  OUT_PUT(d, 1);
  DIS_PLAY(d, "Minutes Used: " + std::to_string(d.s.TIMEUSED), {.fg = 11, .newline = 1});
  OUT_PUT(d, 1);
  DIS_PLAY(d, "Thanks for calling, " + d.s.FIRST + "!", {.fg = 10, .newline = 1});
  check_carrier(d);
  if (d.s.LOCALUSR != 0) return;
  d.st.carrier_event_armed = false;
  DE_LAY(d, 2);
  d.p.line.set_dtr(false);
  DE_LAY(d, 2);
  d.p.line.set_dtr(true);
  DE_LAY(d, 2);
  send_caller(d, "ATH1\r\n");
  DE_LAY(d, 2);
}

}  // namespace

void EXIT_DOOR(Door& d, std::string mode) {
  // A line found gone before the exit, or by its goodbye, ends the session
  // the carrier's way ("N").
  check_carrier(d);
  mode = platform::upper(mode);
  if (is_local_tail(d.p.command_tail)) {
    local_lines(d, "\r\nReturning you to DOS\r\n");
  } else {
    if (mode == "Y") goodbye(d);
    check_carrier(d);
    if (mode == "G") d.s.HANGUP = 1;
    write_drop_file(d);
    if (d.s.HANGUP == 1) hang_up(d);
  }
  if (d.st.error_resumed) {
    tell_sysop(d, error_diagnostic(d.st.resumed_errnum, d.st.resumed_line, d.st.resumed_file,
                                   d.st.resumed_system_error) +
                      "; the session went on");
    log_error(d, resumed_error_record(d.st.resumed_errnum, d.st.resumed_line, d.p.clock.now()));
  }
  if (d.s.LOCALUSR == 0) {
    d.st.carrier_event_armed = false;
    d.p.line.close();
  }
  throw platform::ProgramEnd{d.st.exit_code};
}

void ERRORS(Door& d, platform::Error errnum, int line) {
  report(d, static_cast<int>(errnum), line, {}, 0);
}

void ERRORS(Door& d, const platform::RuntimeError& e, int line) {
  report(d, e.number(), line, e.file(), e.system_error());
}

void tell_sysop(Door& d, const std::string& text) {
  if (d.p.diagnostics) d.p.diagnostics->line(text);
}

namespace {

void report(Door& d, int errnum, int line, const std::string& file, int system_error) {
  // A send before the error found the line gone: that ends the session first.
  check_carrier(d);
  tell_sysop(d, error_diagnostic(errnum, line, file, system_error));
  error_banner(d);
  const std::string text = platform::error_text(errnum);
  local_text(d, 20, 20, text, static_cast<uint8_t>(CALCATTR(28, 0)));
  local_text(d, 20, 20 + static_cast<int>(text.size()), "  Aborting.......", 0x0F);
  local_wait(d, 2, true);
  log_error(d, error_record(errnum, line, d.p.clock.now()));
  throw platform::ProgramEnd{d.st.exit_code};
}

}  // namespace

void SETERROR(Door& d, int code) { d.st.exit_code = code; }

}  // namespace dv::door
