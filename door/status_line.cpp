#include "door/status_line.h"

#include <string>
#include <string_view>

#include "door/clock.h"
#include "platform/basic.h"

namespace dv::door {

namespace {

constexpr uint8_t kBlackOnWhite = 0x70;
constexpr uint8_t kYellowOnRed = 0x4E;
constexpr uint8_t kBlinkingBlackOnWhite = 0xF0;
constexpr uint8_t kBrightWhiteOnBlack = 0x0F;
constexpr int kRow1 = 24;
constexpr int kRow2 = 25;

// Writes `text` on the screen's cells from (row, col); returns the column
// after it. Cells past column 80 are dropped.
int put(platform::Screen& screen, int row, int col, std::string_view text,
        uint8_t attr = kBlackOnWhite) {
  for (char ch : text) screen.put_cell(row, col++, static_cast<uint8_t>(ch), attr);
  return col;
}

std::string right_aligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A minute count in the last columns of a row: four characters from column 70
// above 999, else three from column 71. A count past 9999 (a board may give
// up to 32767 minutes) shows as 9999 so that it stays in its four columns.
void put_minutes(platform::Screen& screen, int row, int16_t minutes) {
  constexpr int16_t kWidest = 9999;
  if (minutes > kWidest) minutes = kWidest;
  std::string digits = std::to_string(minutes);
  if (minutes > 999) {
    put(screen, row, 70, right_aligned(digits, 4));
  } else {
    put(screen, row, 71, right_aligned(digits, 3));
  }
}

// The call count: thousands after a comma, a one-digit count between blanks.
std::string times_on_text(int16_t count) {
  if (count > 999) {
    std::string low = std::to_string(count % 1000);
    return std::to_string(count / 1000) + "," + std::string(3 - low.size(), '0') + low;
  }
  if (count > 9) return std::to_string(count);
  return " " + std::to_string(count) + " ";
}

// The node number in yellow on red, a single digit with a blank after it so
// that the box is two columns wide; returns the column after it.
int put_node(Door& d) {
  std::string node = std::to_string(d.s.NODENUM);
  if (d.s.NODENUM < 10) node += ' ';
  return put(d.p.screen, kRow1, 1, node, kYellowOnRed);
}

// PCBoard's sysop-next flag on the status line and its keys on the help line.
bool carries_sysop_flag(const Door& d) {
  return dropfile::format_coded(d.s.SYSTEM_FILE).sysop_next_flag;
}

// The program's name and version, centred at column c, or one blank past
// the caller's name when the name reaches column c itself. A name that ends
// just before c leaves the title in its place, the two touching.
void put_title(Door& d, int after_name) {
  std::string title = d.s.PROGNAME + d.st.VERSION;
  int col = platform::round_int16((79.0 - static_cast<double>(title.size())) / 2.0);
  if (after_name > col) col = after_name + 1;
  put(d.p.screen, kRow1, col, title);
}

void draw_status_rows(Door& d) {
  platform::Screen& screen = d.p.screen;
  int col = put_node(d);
  std::string line = "(" + d.s.BAUDCONN;
  if (d.s.LOCALUSR == 0 && d.s.ECC != 0) line += "E";
  line += ") " + d.s.NAME;
  put_title(d, put(screen, kRow1, col, line));
  put_minutes(screen, kRow1, d.s.TIMEUSED);
  if (carries_sysop_flag(d)) put(screen, kRow1, 74, d.s.SYSOPFLAG, kBlinkingBlackOnWhite);
  put(screen, kRow1, 75, d.s.LOGONHRS);

  put(screen, kRow2, 1, d.s.GRAPHICS == -1 ? "G" : "A");
  put(screen, kRow2, 3, "(" + d.s.LASTON + ")  ");
  put(screen, kRow2, 15, "Sec(0)=" + std::to_string(d.s.LEVEL));
  put(screen, kRow2, 27,
      "Times On=" + times_on_text(d.s.TIMESON) + "  Up:Dn=" + std::to_string(d.s.UPLOADS) +
          ":" + std::to_string(d.s.DOWNLOADS));
  put(screen, kRow2, 60, "HOME=Help");
  put_minutes(screen, kRow2, d.s.TIMELEFT);
  platform::DateTime now = d.p.clock.now();
  put(screen, kRow2, 75, platform::two_digits(now.hour) + ":" + platform::two_digits(now.minute));
}

void draw_help_rows(Door& d) {
  platform::Screen& screen = d.p.screen;
  int col = put_node(d);
  if (carries_sysop_flag(d)) {
    put(screen, kRow1, col,
        "ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1A = Level+   "
        "\x1B = Level-");
  } else {
    put(screen, kRow1, col,
        " \x18 = Add Time     \x19 = Subtract Time     \x1A = Add Level     "
        "\x1B = Subtract Level ");
  }
  put(screen, kRow2, 1,
      "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat");
  put(screen, kRow2, 12, d.s.PRINTER == -1 ? "Y" : "N");
  put(screen, kRow2, 24, d.s.PAGEBELL == -1 ? "Y" : "N");
  put(screen, kRow2, 47, d.s.CALLALARM == -1 ? "Y" : "N");
}

// Opens the window over the status rows, blanks them and has `draw` fill
// them, then gives the session window, its colour and its cursor back. The
// terminal is drawn once, at the end.
template <class Draw>
void draw_area(Door& d, Draw draw) {
  platform::Screen& screen = d.p.screen;
  platform::Screen::Hold hold(screen);
  screen.set_window(1, kRow2);
  screen.clear_rows(kRow1, kRow2, kBlackOnWhite);
  draw(d);
  screen.set_window(1, 23);
  screen.set_attr(kBrightWhiteOnBlack);
  screen.set_cursor(d.st.CUR_ROW, d.st.CUR_COL);
}

bool area_shown(const Door& d) { return d.s.DISPLAY == -1 && d.st.NO_STATUS == 0; }

}  // namespace

void STATUSLINE(Door& d) {
  // A running chat's minutes are the caller's already: they are given back
  // when it ends, and until then they must not run his time out.
  int16_t credit = 0;
  if (d.st.CHAT_ACTIVE == 1) {
    platform::DateTime now = d.p.clock.now();
    credit =
        static_cast<int16_t>((now.hour * 60 + now.minute - d.st.CHAT_START_MIN + 1440) % 1440);
  }
  d.s.TIME_DEBIT = static_cast<int16_t>(d.s.TIME_DEBIT - credit);
  time_accounting(d);
  d.s.TIME_DEBIT = static_cast<int16_t>(d.s.TIME_DEBIT + credit);
  d.st.HELP_SHOWN = 0;
  if (area_shown(d)) draw_area(d, draw_status_rows);
}

void HOME(Door& d) {
  if (d.st.HELP_SHOWN == 0) {
    d.st.HELP_SHOWN = 1;
    if (area_shown(d)) draw_area(d, draw_help_rows);
  } else {
    d.st.HELP_SHOWN = 0;
    if (d.s.DISPLAY == -1) STATUSLINE(d);
  }
}

}  // namespace dv::door
