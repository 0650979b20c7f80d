#include "door/sysop_functions.h"

#include <string>

#include "door/clock.h"
#include "door/input.h"
#include "door/output.h"
#include "door/screen_save.h"
#include "door/status_line.h"
#include "door/watchdog.h"

namespace dv::door {

namespace {

constexpr uint8_t kWhiteOnBlack = 0x07;
constexpr uint8_t kBlackOnWhite = 0x70;

int minute_of_day(Door& d) {
  platform::DateTime now = d.p.clock.now();
  return now.hour * 60 + now.minute;
}

std::string clock_text(Door& d) {
  platform::DateTime now = d.p.clock.now();
  auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return two(now.hour) + ":" + two(now.minute);
}

// Where the interrupted input was, and what had been typed in it.
struct Interrupted {
  platform::SavedScreen screen{};
  int16_t row = 1;
  int16_t col = 1;
  std::string response;
};

Interrupted interrupt(Door& d) {
  Interrupted was;
  SCRSAVE(d, was.screen, 0, 1);
  was.row = d.st.CUR_ROW;
  was.col = d.st.CUR_COL;
  was.response = d.st.RESPONSE;
  return was;
}

// The continue prompt, then the saved screen redrawn on both sides with both
// cursors where the input was; the input goes on with its partial answer.
void resume(Door& d, const Interrupted& was) {
  ENTER(d);
  RESTORESCREEN(d, was.screen);
  DIS_PLAY(d, std::string(), {.row = was.row, .col = was.col});
  d.st.CUR_ROW = was.row;
  d.st.CUR_COL = was.col;
  d.p.screen.set_cursor(was.row, was.col);
  d.st.RESPONSE = was.response;
}

// The local display switched off: the whole screen blank in white on black,
// the cursor hidden at the top left.
void blank_local(Door& d) {
  platform::Screen& screen = d.p.screen;
  platform::Screen::Hold hold(screen);
  screen.set_window(1, platform::kScreenRows);
  screen.set_attr(kWhiteOnBlack);
  screen.set_cursor(1, 1);
  screen.show_cursor(false);
  screen.clear_rows(1, platform::kScreenRows, kWhiteOnBlack);
}

// The local display switched on again: blank status rows below the session
// window, the cursor shown at the top left.
void unblank_local(Door& d) {
  platform::Screen& screen = d.p.screen;
  platform::Screen::Hold hold(screen);
  screen.clear_rows(24, platform::kScreenRows, kBlackOnWhite);
  screen.set_window(1, 23);
  screen.set_cursor(1, 1);
  screen.show_cursor(true);
}

// True when the input loop can no longer read anything: the carrier is gone
// and the door carries on without its caller.
bool input_dead(const Door& d) { return d.st.AUTO_RECYCLE == 0 && d.st.NOCARRIER == 1; }

}  // namespace

void sysop_chat(Door& d) {
  const int16_t display = d.s.DISPLAY;
  if (display != -1) {
    d.s.DISPLAY = -1;
    unblank_local(d);
  }
  Interrupted was = interrupt(d);
  CLRSCRN(d, 0);
  DIS_PLAY(d, "Sysop CHAT active at " + clock_text(d), {.fg = 15, .newline = 1});
  const int start = minute_of_day(d);
  d.st.CHAT_START_MIN = static_cast<int16_t>(start);
  d.st.CHAT_ACTIVE = 1;
  d.st.CUR_ROW = 3;
  d.st.CUR_COL = 1;
  std::string line;
  do {
    d.p.screen.set_cursor(d.st.CUR_ROW, d.st.CUR_COL);
    line = IN_PUT(d, {.echofg = 10, .autoenter = 1, .promptfg = 11});
  } while (line != d.st.ESC && !input_dead(d));
  d.st.RESPONSE.clear();
  OUT_PUT(d, 2);
  DIS_PLAY(d, "Sysop CHAT ended at " + clock_text(d), {.fg = 15, .newline = 1});

  // The chat's minutes are given back; a chat across midnight counts the
  // minutes it really lasted.
  int minutes = minute_of_day(d) - start;
  if (minutes < 0) minutes += 1440;
  d.s.TIME_DEBIT = static_cast<int16_t>(d.s.TIME_DEBIT - minutes);
  d.st.CHAT_ACTIVE = 0;
  STATUSLINE(d);
  d.s.DISPLAY = display;
  if (display != -1) blank_local(d);
  resume(d, was);
}

void sysop_shell(Door& d) {
  Interrupted was = interrupt(d);
  OUT_PUT(d, 1);
  DIS_PLAY(d, "Sysop has exited to DOS ...", {.fg = 12, .newline = 1});
  OUT_PUT(d, 1);
  // No shell for a caller who is gone: the session ends first.
  check_carrier(d);

  platform::Screen& screen = d.p.screen;
  screen.set_window(1, platform::kScreenRows);
  screen.clear_rows(1, platform::kScreenRows, kWhiteOnBlack);
  screen.set_cursor(1, 1);
  d.p.shell.run();
  screen.clear_rows(1, platform::kScreenRows, kWhiteOnBlack);
  screen.set_cursor(1, 1);
  // The sysop's time away is not the caller's idleness.
  d.st.LASTKEY_SECS = TIMEX(d);
  if (d.s.DISPLAY == -1) {
    screen.set_window(1, 23);
  } else {
    blank_local(d);
  }

  CLRSCRN(d, 0);
  OUT_PUT(d, 2);
  DIS_PLAY(d, "I'm back. Thanks for waiting!", {.fg = 11, .newline = 1, .centre = 1});
  resume(d, was);
}

void toggle_display(Door& d) {
  if (d.s.DISPLAY != 0) {
    d.s.DISPLAY = 0;
    blank_local(d);
  } else {
    d.s.DISPLAY = -1;
    unblank_local(d);
    STATUSLINE(d);
  }
}

}  // namespace dv::door
