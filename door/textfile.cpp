// Text files shown page by page, raw ANSI screens, and the question to the
// caller's terminal whether it understands ANSI.
#include "door/textfile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "door/clock.h"
#include "door/input.h"
#include "door/output.h"
#include "door/watchdog.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_lines.h"

namespace dv::door {

namespace {

constexpr int kPageLines = 21;
// The largest ANSI screen gathered for sending; the rest of a larger file is
// not shown (screens are a few kilobytes; this only bounds the memory used).
constexpr size_t kMaxAnsiScreen = 1 << 20;
constexpr size_t kRawBlock = 256;

void not_found(Door& d) {
  OUT_PUT(d, 1);
  DIS_PLAY(d, "File not found!", {.fg = 12, .beep = 1, .newline = 1, .centre = 1});
  DE_LAY(d, 2);
}

// The file's lines (up to an end-of-file mark). A file that exists but cannot
// be read is error 75.
std::vector<std::string> read_lines(platform::Files& files, const std::string& path) {
  std::string bytes;
  if (!files.read(path, bytes)) throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0);
  return platform::text_lines(bytes);
}

// A screen drawn with cursor movement (or the saved cursor) must be sent as
// it is, not paged.
bool is_ansi_screen(const std::vector<std::string>& lines) {
  static const char* const kMoves[] = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[S"};
  for (const std::string& line : lines) {
    std::string up = platform::upper(line);
    for (const char* move : kMoves) {
      if (up.find(move) != std::string::npos) return true;
    }
  }
  return false;
}

void send_ansi_screen(Door& d, const std::vector<std::string>& lines) {
  std::string screen;
  for (const std::string& line : lines) {
    if (screen.size() + line.size() > kMaxAnsiScreen) break;
    screen += line;
  }
  write_console(d, screen + "\r\n");
  send_caller(d, screen + std::string(1, '\0'));
  d.st.CUR_ROW = static_cast<int16_t>(std::clamp<size_t>(lines.size(), 1, 23));
}

// Shows one line of a paged file on both screens. In mode 2 DIS_PLAY serves
// both, so the caller still gets the line while the local display is off.
void send_line(Door& d, const std::string& line, int mode) {
  if (mode == 2) {
    DIS_PLAY(d, line, {.fg = 15, .row = d.st.CUR_ROW, .col = d.st.CUR_COL});
  } else {
    if (d.s.DISPLAY == -1) {
      d.p.screen.set_attr(0x0F);
      write_console(d, line + "\r\n");
    }
    send_caller(d, line + std::string(1, '\0') + "\r\n");
  }
  if (d.st.CUR_ROW < 23) ++d.st.CUR_ROW;
  d.st.CUR_COL = 1;
}

// Pages of 21 lines with MORE between them, until the caller answers "E".
void send_pages(Door& d, const std::vector<std::string>& lines, int mode) {
  int counter = 1;
  for (const std::string& line : lines) {
    send_line(d, line, mode);
    if (++counter <= kPageLines) continue;
    if (platform::upper(MORE(d)) == "E") return;
    counter = 1;
    CLRSCRN(d, 0);
  }
}

// The caller's key that stops a raw screen ("Q", "X" or a blank), or any
// sysop key.
bool stop_key(Door& d) {
  int byte = d.s.LOCALUSR == 0 ? d.p.line.read_byte() : -1;
  bool caller_stops = byte == 'q' || byte == 'Q' || byte == 'x' || byte == 'X' || byte == ' ';
  return caller_stops || !d.p.keyboard.read_key().empty();
}

// SENDANSI's pause 2: waits for a stop key, the watchdogs watching.
void wait_for_stop_key(Door& d) {
  d.st.LASTKEY_SECS = TIMEX(d);
  for (;;) {
    check_carrier(d);
    KEYTIMER(d, d.st.LASTKEY_SECS);
    if (d.s.LOCALUSR == 0 && d.p.line.carrier_lost()) CARRIER(d);
    if (stop_key(d)) return;
    d.p.waiter.wait(keytimer_due(d, d.st.LASTKEY_SECS));
  }
}

}  // namespace

void SEND(Door& d, std::string file, int pause, int mode) {
  file = platform::trim(file);
  std::string path = platform::find_file(d.p.files, file);
  if (path.empty()) return not_found(d);
  if (mode == 1) {
    CLRSCRN(d, 0);
  } else {
    DIS_PLAY(d, std::string(), {.fg = 15, .row = 1, .col = 1});
  }
  std::vector<std::string> lines = read_lines(d.p.files, path);
  if (is_ansi_screen(lines)) {
    send_ansi_screen(d, lines);
  } else {
    send_pages(d, lines, mode);
  }
  if (pause == 1) ENTER(d);
}

std::string MORE(Door& d) {
  return continue_prompt(d, " Press (%}ENTER}) to Continue or (%}E}) to Exit ",
                         std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit");
}

void DETECT_ANSI(Door& d) {
  if (d.s.LOCALUSR == 1) {
    d.s.GRAPHICS = -1;
    return;
  }
  d.p.line.clear_input();
  send_caller(d, " ");
  send_caller(d, d.st.ESC + "[6n");
  DE_LAY(d, 2);
  check_carrier(d);
  if (d.st.carrier_event_armed && d.p.line.carrier_lost()) CARRIER(d);
  while (d.p.line.data_waiting()) {
    if (d.p.line.read_byte() == '[') {
      d.s.GRAPHICS = -1;
      d.p.line.clear_input();
      return;
    }
  }
}

void SENDANSI(Door& d, std::string file, int pause) {
  std::string path = platform::find_file(d.p.files, platform::trim(file));
  if (path.empty()) return not_found(d);
  std::string bytes;
  if (!d.p.files.read(path, bytes)) throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0);
  d.p.screen.set_window(1, 25);
  for (size_t at = 0; at < bytes.size(); at += kRawBlock) {
    if (stop_key(d)) break;
    std::string block = bytes.substr(at, kRawBlock);
    write_console(d, block);
    send_caller(d, block);
  }
  d.p.screen.set_window(1, 23);
  if (pause == 1) ENTER(d);
  if (pause == 2) wait_for_stop_key(d);
}

}  // namespace dv::door
