// Output to the caller and the local screen: DIS_PLAY and the line-end,
// clear-screen and clear-to-end-of-line operations, with the cursor
// bookkeeping they share.
#include "door/output.h"

#include <algorithm>
#include <chrono>

#include "door/clock.h"
#include "door/markup.h"
#include "door/status_line.h"
#include "platform/basic.h"

namespace dv::door {

namespace {

// How long a send may always wait for the caller to take its bytes.
constexpr std::chrono::milliseconds kLeastSendWait{10'000};

int16_t clamp16(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

// ESC [ row ; col f, the numbers in decimal without blanks.
std::string position(const Door& d, int row, int col) {
  return d.st.ESC + "[" + std::to_string(row) + ";" + std::to_string(col) + "f";
}

}  // namespace

void send_caller(Door& d, const std::string& bytes) {
  if (d.s.LOCALUSR != 0 || d.st.carrier_event_raised) return;
  // A caller who stopped taking the door's bytes gets none until the session
  // ends at the next statement boundary (check_carrier). A send waits for him
  // only until the inactivity limit or his time would end the session, and
  // at least a little while, so that the last words reach a slow line.
  if (d.p.line.output_stalled()) return;
  d.p.line.set_send_limit(std::max(session_end_due(d), kLeastSendWait));
  if (!d.p.line.send(bytes) && !d.p.line.output_stalled() && d.st.carrier_event_armed) {
    // The event comes once. A door that carries on without its caller goes
    // local here and now; the ending of one that does not runs at the next
    // statement boundary (check_carrier).
    d.st.carrier_event_armed = false;
    if (d.st.AUTO_RECYCLE == 0) {
      carry_on_locally(d);
    } else {
      d.st.carrier_event_raised = true;
    }
  }
}

void carry_on_locally(Door& d) {
  d.st.NOCARRIER = 1;
  d.s.LOCALUSR = 1;
  d.p.line.close();
}

void write_console(Door& d, const std::string& bytes) {
  if (d.s.DISPLAY != -1) return;
  d.p.screen.write_console(bytes);
  d.p.screen.flush();
}

void DIS_PLAY(Door& d, std::string& text, const Style& style) {
  if (style.row != 0) d.st.CUR_ROW = static_cast<int16_t>(style.row);
  if (style.col != 0) d.st.CUR_COL = static_cast<int16_t>(style.col);
  if (style.case_ == 1) text = platform::upper(text);
  if (style.case_ == -1) text = platform::lower(text);

  Rendering r = render(text, style.fg, style.bg, style.blink, style.markup, d.s.MODE);
  const std::string& plain = r.plain;

  d.st.CUR_ROW = clamp16(d.st.CUR_ROW, 1, 23);
  d.st.CUR_COL = clamp16(d.st.CUR_COL, 1, 80);
  if (style.centre == 1 && plain.size() <= 80) {
    int n = 80 - static_cast<int>(plain.size());
    d.st.CUR_COL = static_cast<int16_t>(n <= 1 ? 1 : n / 2);
  }

  std::string out = plain;
  if (d.s.GRAPHICS == -1) {
    out = position(d, d.st.CUR_ROW, d.st.CUR_COL) + (d.s.MODE == -1 ? r.coloured : plain) +
          d.st.ESC + "[0m";
  }
  if (d.s.DISPLAY == -1) {
    d.p.screen.set_cursor(d.st.CUR_ROW, d.st.CUR_COL);
    write_console(d, out);
  }
  if (d.s.LOCALUSR == 0) send_caller(d, style.beep ? out + "\x07" : out);

  d.st.CUR_COL = clamp16(d.st.CUR_COL + static_cast<int>(plain.size()), 1, 80);
  if (style.newline) OUT_PUT(d, 1);
  d.p.screen.set_attr(0x0F);
}

void DIS_PLAY(Door& d, const std::string& text, const Style& style) {
  std::string copy = text;
  DIS_PLAY(d, copy, style);
}

void OUT_PUT(Door& d, int count) {
  if (count < 1) return;
  for (int n = 0; n < count; ++n) {
    send_caller(d, d.st.CRLF);
    write_console(d, d.st.CRLF);
    if (++d.st.CUR_ROW > 23) {
      d.st.CUR_ROW = 23;
      // The caller's screen scrolls one line more than ours unless the last
      // answer was a lone Enter, which moved its cursor already.
      if (d.st.RESPONSE != "\r") send_caller(d, d.st.CRLF);
    }
  }
  d.st.CUR_COL = 1;
}

int16_t CLRSCRN(Door& d, int bg) {
  if (bg >= 8 && bg <= 15)
    bg -= 8;
  else if (bg >= 16 && bg <= 23)
    bg -= 16;
  else if (bg >= 24 && bg <= 31)
    bg -= 24;
  else if (bg >= 32)
    bg = 0;
  d.st.CUR_ROW = 1;
  d.st.CUR_COL = 1;
  std::string clear = colour_sequence(15, bg, d.s.MODE) + d.st.ESC + "[2J";
  send_caller(d, d.s.GRAPHICS == -1 ? clear : std::string("\x0c"));
  if (d.s.DISPLAY == -1) {
    d.p.screen.set_cursor(1, 1);
    write_console(d, clear + d.st.CRLF);
    STATUSLINE(d);
  }
  return static_cast<int16_t>(bg);
}

void CLREOL(Door& d, int row, int col, int bg) {
  if (row < 1 || row > 23 || col < 1 || col > 80) return;
  std::string erase = colour_sequence(15, bg, d.s.MODE) + d.st.ESC + "[0K";
  if (d.s.DISPLAY == -1) {
    // The console write of a DOS door added a line end here, which only moved
    // its cursor; in our 23-row window it would scroll at row 23, so the
    // cursor is placed again below instead.
    d.p.screen.set_cursor(row, col);
    write_console(d, erase);
  }
  if (d.s.LOCALUSR == 0) {
    DIS_PLAY(d, std::string(), {.row = row, .col = col});
    if (d.s.GRAPHICS == -1) send_caller(d, erase);
  }
  DIS_PLAY(d, std::string(), {.row = d.st.CUR_ROW, .col = d.st.CUR_COL});
  d.p.screen.set_cursor(d.st.CUR_ROW, d.st.CUR_COL);
}

ColourParts GETCOLORS(Door& d, int fg, int bg) {
  return {foreground_part(fg, d.s.MODE), background_part(bg, d.s.MODE)};
}

void BACK_SPACE(Door& d, int row, int col, int count) {
  count = std::clamp(count, 0, std::max(col, 0));
  int start = col - count + 1;
  DIS_PLAY(d, std::string(static_cast<size_t>(count), ' '),
           {.fg = 15, .row = row, .col = start});
  DIS_PLAY(d, std::string(), {.fg = 15, .row = row, .col = start});
}

void MUSIC(Door& d, const std::string& notes) {
  send_caller(d, d.st.ESC + "[M" + notes + "\x0e");
}

}  // namespace dv::door
