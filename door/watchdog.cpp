// The carrier, inactivity and time-limit watchdogs that run in the input loop.
#include "door/watchdog.h"

#include <algorithm>
#include <iterator>

#include "door/clock.h"
#include "door/exit.h"
#include "door/output.h"
#include "door/startup.h"
#include "platform/basic.h"
#include "platform/errors.h"

namespace dv::door {

namespace {

constexpr int32_t kDay = 86400;
// Idle seconds at which the line is closed and opened again, bounds included.
constexpr int32_t kRefreshWindows[][2] = {{50, 55}, {110, 115}};

// The inactivity limit, a limit below a minute counting as five minutes.
int32_t inactivity_limit(Door& d) {
  if (d.st.TIMEOUT < 60) d.st.TIMEOUT = 300;
  return d.st.TIMEOUT;
}

// True when the session has a line to refresh (it is not a local one).
bool refreshes_line(Door& d) { return d.s.LOCALUSR == 0 || d.s.BAUDCONN != "LOCAL"; }

// The refresh window `elapsed` idle seconds fall in, or -1.
int refresh_window(int32_t elapsed) {
  for (int i = 0; i < static_cast<int>(std::size(kRefreshWindows)); ++i) {
    if (elapsed >= kRefreshWindows[i][0] && elapsed <= kRefreshWindows[i][1]) return i;
  }
  return -1;
}

// True when window `w` of the idle period counted from `lastkey` has had its
// refresh: closing the line again in the same window would only keep the
// caller's keys from it for longer.
bool refreshed(const Door& d, int32_t lastkey, int w) {
  return d.st.refreshed_from == lastkey && d.st.refreshed_window == w;
}

void keyboard_timeout(Door& d) {
  int16_t limit = d.st.TIMEOUT;
  OUT_PUT(d, 2);
  std::string text = "Keyboard timeout after" + platform::str(limit / 60) + "." +
                     platform::ltrim(platform::str(limit % 60 * 100 / 60)) + " minutes . . .";
  DIS_PLAY(d, text, {.fg = 12, .beep = 1, .newline = 1, .centre = 1});
  DE_LAY(d, 3);
  EXIT_DOOR(d, "Y");
}

void time_expired(Door& d) {
  OUT_PUT(d, 1);
  DIS_PLAY(d, "Sorry, but your time has expired!",
           {.fg = 12, .beep = 1, .newline = 1, .centre = 1});
  EXIT_DOOR(d, "Y");
}

// Closes the line for two seconds and opens it again; a line that does not
// come back with its carrier is a lost carrier.
void refresh_line(Door& d) {
  d.st.carrier_event_armed = false;
  d.p.line.close();
  DE_LAY(d, 2);
  try {
    open_port(d);
  } catch (const platform::RuntimeError&) {
    // A device that cannot be opened again has no carrier either.
  }
  if (d.p.line.is_open() && !d.p.line.carrier_lost()) {
    d.st.carrier_event_armed = true;
    d.s.LOCALUSR = 0;
  } else {
    CARRIER(d);
  }
}

// A send gave up on a caller who stopped taking the door's bytes, when the
// inactivity limit or his time was running out: the session ends as that
// watchdog ends it, nothing more sent to him, the drop file written back.
void output_stalled(Door& d) {
  d.st.stall_handled = true;
  tell_sysop(d, "the caller on node " + std::to_string(d.s.NODENUM) +
                    " stopped reading his line: the session ends unsaved");
  time_accounting(d);
  int32_t lastkey = d.st.LASTKEY_SECS < 1 ? TIMEX(d) : d.st.LASTKEY_SECS;
  if (elapsed_since(lastkey, TIMEX(d)) > inactivity_limit(d)) keyboard_timeout(d);
  if (d.s.TIMELEFT < 2) time_expired(d);
  EXIT_DOOR(d, "Y");
}

}  // namespace

int32_t elapsed_since(int32_t& from, int32_t now) {
  int32_t elapsed = now - from;
  if (elapsed < 0) elapsed += kDay;
  if (elapsed > kDay / 2) {
    from = now;
    return 0;
  }
  return elapsed;
}

std::chrono::milliseconds until_second(Door& d, int32_t second) {
  platform::DateTime t = d.p.clock.now();
  int32_t ahead = ((second - platform::seconds_of_day(t)) % kDay + kDay) % kDay;
  if (ahead == 0) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(int64_t{ahead} * 1000 - t.millisecond);
}

std::chrono::milliseconds keytimer_due(Door& d, int32_t lastkey) {
  if (d.s.TIMELEFT < 2) return std::chrono::milliseconds(0);
  int32_t from = lastkey < 1 ? TIMEX(d) : lastkey;
  int32_t elapsed = elapsed_since(from, TIMEX(d));
  int32_t limit = d.st.TIMEOUT < 60 ? 300 : d.st.TIMEOUT;
  int32_t target = limit + 1;
  if (refreshes_line(d)) {
    for (int i = 0; i < static_cast<int>(std::size(kRefreshWindows)); ++i) {
      const auto& w = kRefreshWindows[i];
      if (elapsed < w[0]) target = std::min(target, w[0]);
      else if (elapsed <= w[1] && !refreshed(d, from, i)) target = elapsed;
    }
  }
  if (target <= elapsed) return std::chrono::milliseconds(0);
  return until_second(d, from + target);
}

void KEYTIMER(Door& d, int32_t& lastkey, int32_t now) {
  if (lastkey < 1) lastkey = now;
  int32_t elapsed = elapsed_since(lastkey, now);
  int32_t limit = inactivity_limit(d);
  if (elapsed > limit) keyboard_timeout(d);
  if (d.s.TIMELEFT < 2) time_expired(d);
  d.p.screen.set_cursor(d.st.CUR_ROW, d.st.CUR_COL);
  const int window = refresh_window(elapsed);
  if (window >= 0 && refreshes_line(d) && !refreshed(d, lastkey, window)) {
    d.st.refreshed_from = lastkey;
    d.st.refreshed_window = window;
    refresh_line(d);
  }
}

void KEYTIMER(Door& d, int32_t& lastkey) { KEYTIMER(d, lastkey, TIMEX(d)); }

void check_carrier(Door& d) {
  if (d.st.carrier_event_raised) CARRIER(d);
  if (d.p.line.output_stalled() && !d.st.stall_handled) output_stalled(d);
}

void CARRIER(Door& d) {
  // Whatever is written from here on must not raise the event again.
  d.st.carrier_event_armed = false;
  d.st.carrier_event_raised = false;
  if (d.st.AUTO_RECYCLE != 0) {
    if (d.s.DISPLAY == -1) {
      CLRSCRN(d, 0);
      DIS_PLAY(d, "Carrier lost ...", {.fg = 12, .row = 10, .col = 20});
      DIS_PLAY(d, " Loading " + d.s.BBSSYS, {.fg = 11});
    }
    tell_sysop(d, "carrier lost on node " + std::to_string(d.s.NODENUM) +
                      ": the session ends unsaved; the drop file is written back");
    EXIT_DOOR(d, "N");
  }
  carry_on_locally(d);
}

}  // namespace dv::door
