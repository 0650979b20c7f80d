// Line input: one loop reads the caller's line and the sysop's keyboard,
// echoes to both screens, wraps long lines at word boundaries and runs the
// watchdogs and the sysop's keys while it waits.
#include "door/input.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "door/clock.h"
#include "door/output.h"
#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "door/watchdog.h"

namespace dv::door {

namespace {

using std::chrono::milliseconds;

// Parts of one line already wrapped onto earlier rows. When a line would wrap
// for the 21st time the input ends there, as if Enter had been pressed, so the
// store never holds more than this.
constexpr size_t kMaxWrappedParts = 20;

enum class Pass { kGoOn, kEnd, kReturn };

int code_of(const std::string& key) {
  int lo = key.size() > 0 ? static_cast<unsigned char>(key[0]) : 0;
  int hi = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
  return lo | (hi << 8);
}

// DEL erases as Backspace does: many terminals send it for that key.
constexpr int kDelCharacter = 127;

bool is_erase(int code) { return code == kKeyBackspace || code == kDelCharacter; }

// A key string that is one character of code 32 or more (128-255 included,
// DEL not); extended keys start with a zero byte and are not.
bool is_character(const std::string& key) {
  return !key.empty() && static_cast<unsigned char>(key[0]) >= 32 &&
         static_cast<unsigned char>(key[0]) != kDelCharacter;
}

bool is_high(const std::string& key) {
  return !key.empty() && static_cast<unsigned char>(key[0]) >= 128;
}

class LineInput {
 public:
  LineInput(Door& d, int32_t start, int maxlen, int32_t timeout, int echofg, int echobg,
            int autoenter, int echo)
      : d_(d),
        maxlen_(maxlen),
        timeout_(std::abs(int64_t{timeout})),
        echofg_(echofg),
        echobg_(echobg),
        autoenter_(autoenter),
        echo_(echo),
        start_secs_(start) {}

  // The column at which the typed text begins.
  void set_start_column(int col) { start_col_ = col; }

  // Each pass begins at a statement boundary, and the answer leaves through
  // one: a send since the last pass (the prompt, an echo, the line end) may
  // have found the line gone.
  void run() {
    for (;;) {
      check_carrier(d_);
      Pass pass = one_pass();
      if (pass == Pass::kEnd) finish();
      if (pass != Pass::kGoOn) return check_carrier(d_);
      if (!got_key_) wait_for_something();
    }
  }

 private:
  // One pass of the loop. The clock is read once, at its start, so that its
  // steps agree on the time: at equal limits the inactivity watchdog, which
  // comes first, ends a silent input before this input's own timeout would.
  Pass one_pass() {
    int32_t now = TIMEX(d_);
    KEYTIMER(d_, d_.st.LASTKEY_SECS, now);
    refresh_status(now);
    std::string remote;
    if (d_.s.LOCALUSR == 0) {
      if (d_.p.line.carrier_lost()) CARRIER(d_);
      int byte = d_.p.line.read_byte();
      if (byte >= 0) remote.assign(1, static_cast<char>(byte));
    }
    if (d_.st.AUTO_RECYCLE == 0 && d_.st.NOCARRIER == 1) return Pass::kReturn;
    std::string local = d_.p.keyboard.read_key();
    got_key_ = !remote.empty() || !local.empty();

    if (d_.st.SYSOPKEYS == 1 && program_arrow(code_of(remote))) return answered_by_key();
    if (is_erase(code_of(remote)) || is_erase(code_of(local))) {
      backspace();
    } else if (code_of(remote) == kKeyEnter || code_of(local) == kKeyEnter) {
      return Pass::kEnd;
    } else if (is_character(remote) || is_character(local)) {
      if (d_.st.HI_ASCII != 0 || !(is_high(remote) || is_high(local))) {
        if (accept(is_character(local) ? local[0] : remote[0], now)) return Pass::kEnd;
      }
    }
    if (!local.empty()) {
      d_.st.LASTKEY_SECS = now;
      const int16_t code = DFINKEY(local);
      KeyOutcome key = sysop_key(d_, code);
      if (key == KeyOutcome::kReturn) return Pass::kReturn;
      if (key == KeyOutcome::kAnswer) return answered_by_key();
      // A chat or a shell interrupted this input: its time limit starts
      // again, so that the caller gets the whole of it to go on answering.
      if (code == kKeyF5 || code == kKeyF10) now = start_secs_ = TIMEX(d_);
    }
    if (timed_out(now)) {
      d_.st.RESPONSE = "-1";
      return Pass::kReturn;
    }
    return Pass::kGoOn;
  }

  // The status line every 30 seconds of the day, once in that second. A
  // wait is timed to end in that second; one that ends later (a busy
  // machine) still draws the line at once, since a loop polling without
  // pause would have seen the second go by. The line was drawn in a second
  // of its own, so a wait that lands exactly on the next mark draws again.
  void refresh_status(int32_t now) {
    const bool due = now % 30 == 0 ? drawn_in_ != now : slept_past_mark(now);
    waited_from_ = -1;
    if (!due) return;
    drawn_in_ = now;
    STATUSLINE(d_);
  }

  // True when a 30-second mark began during the wait that ended just now.
  bool slept_past_mark(int32_t now) const {
    if (waited_from_ < 0) return false;
    const int32_t slept = (now - waited_from_ + 86400) % 86400;
    return now % 30 < slept;
  }

  // The caller's letters that stand for the arrows when the program owns them.
  bool program_arrow(int code) {
    const char* answer = code == 72   ? "UP"
                         : code == 80 ? "DOWN"
                         : code == 75 ? "LEFT"
                         : code == 77 ? "RIGHT"
                                      : nullptr;
    if (answer == nullptr) return false;
    d_.st.RESPONSE = answer;
    return true;
  }

  // A key answer replaces the whole line, wrapped parts included.
  Pass answered_by_key() {
    parts_.clear();
    return Pass::kEnd;
  }

  int line_length() const { return wrapped_ + static_cast<int>(d_.st.RESPONSE.size()); }

  // Takes a typed character; true when the line is complete (auto-enter, or
  // the wrap store is full).
  bool accept(char ch, int32_t now) {
    d_.st.LASTKEY_SECS = now;
    if (maxlen_ > 0 && autoenter_ == 0 && line_length() >= maxlen_) {
      DIS_PLAY(d_, std::string(), {.fg = echofg_, .bg = echobg_, .beep = 1});
      return false;
    }
    if (echo_ == 1) DIS_PLAY(d_, std::string(1, ch), {.fg = echofg_, .bg = echobg_});
    d_.st.RESPONSE += ch;
    if (!wrap()) return true;
    return maxlen_ > 0 && autoenter_ == 1 && line_length() >= maxlen_;
  }

  // At column 80 the last word moves to the next row. False when the store
  // is full and the line has to end instead.
  bool wrap() {
    if (d_.st.CUR_COL < 80) return true;
    std::string& line = d_.st.RESPONSE;
    size_t blank = line.rfind(' ');
    if (blank == std::string::npos) return true;
    if (parts_.size() >= kMaxWrappedParts) return false;
    size_t p = blank + 1;
    std::string word = line.substr(p);
    parts_.push_back(line.substr(0, p));
    wrapped_ += static_cast<int>(p);
    int col = d_.st.CUR_COL + static_cast<int>(p) - static_cast<int>(line.size());
    d_.st.CUR_COL = static_cast<int16_t>(std::max(1, col));
    DIS_PLAY(d_, std::string(word.size(), ' '), {.fg = echofg_, .bg = echobg_, .newline = 1});
    DIS_PLAY(d_, word, {.fg = echofg_, .bg = echobg_});
    line = word;
    return true;
  }

  void backspace() {
    std::string& line = d_.st.RESPONSE;
    if (!line.empty()) {
      line.pop_back();
      if (d_.s.DISPLAY == -1) {
        int row = d_.st.CUR_ROW, col = d_.st.CUR_COL - 1;
        if (col < 1) {
          col = 80;
          row = std::max(1, row - 1);
        }
        d_.p.screen.set_cursor(row, col);
        write_console(d_, " ");
        d_.st.CUR_ROW = static_cast<int16_t>(row);
        d_.st.CUR_COL = static_cast<int16_t>(col);
      }
      send_caller(d_, "\b \b");
      d_.p.screen.set_cursor(d_.st.CUR_ROW, d_.st.CUR_COL);
    }
    if (line.empty() && !parts_.empty()) take_back_part();
  }

  // Brings the last wrapped part back onto the row above for editing.
  void take_back_part() {
    const bool first = parts_.size() == 1;
    d_.st.RESPONSE = parts_.back();
    parts_.pop_back();
    wrapped_ = 0;
    for (const std::string& part : parts_) wrapped_ += static_cast<int>(part.size());
    int len = static_cast<int>(d_.st.RESPONSE.size());
    d_.st.CUR_COL = static_cast<int16_t>(len + (first ? start_col_ : 1));
    d_.st.CUR_ROW = static_cast<int16_t>(std::max(1, d_.st.CUR_ROW - 1));
    DIS_PLAY(d_, std::string(),
             {.fg = echofg_, .bg = echobg_, .row = d_.st.CUR_ROW, .col = d_.st.CUR_COL});
    d_.p.screen.set_cursor(d_.st.CUR_ROW, d_.st.CUR_COL);
  }

  bool timed_out(int32_t now) {
    if (timeout_ == 0) return false;
    return elapsed_since(start_secs_, now) > timeout_;
  }

  void finish() {
    if (d_.st.NO_NEWLINE == 1) {
      d_.st.NO_NEWLINE = 0;
    } else {
      OUT_PUT(d_, 1);
    }
    if (parts_.empty()) return;
    std::string whole;
    for (const std::string& part : parts_) whole += part;
    d_.st.RESPONSE = whole + d_.st.RESPONSE;
  }

  // Waits for a byte or a key, but no longer than until the next moment
  // something is due: a watchdog, the status refresh, this input's timeout
  // or a half-received key sequence resolving.
  void wait_for_something() {
    milliseconds wait = keytimer_due(d_, d_.st.LASTKEY_SECS);
    int32_t now = TIMEX(d_);
    waited_from_ = now;
    wait = std::min(wait, until_second(d_, now - now % 30 + 30));
    if (timeout_ != 0) {
      int32_t start = start_secs_;
      int32_t elapsed = elapsed_since(start, now);
      int64_t left = timeout_ + 1 - elapsed;
      if (left < 86400) wait = std::min(wait, until_second(d_, now + static_cast<int32_t>(left)));
    }
    if (auto deadline = d_.p.keyboard.pending_deadline()) {
      wait = std::min(wait, std::max(milliseconds(0), *deadline - d_.p.clock.monotonic()));
    }
    if (wait > milliseconds(0)) d_.p.waiter.wait(wait);
  }

  Door& d_;
  const int maxlen_;
  const int64_t timeout_;
  const int echofg_, echobg_, autoenter_, echo_;
  int32_t start_secs_;
  int start_col_ = 1;
  std::vector<std::string> parts_;
  int wrapped_ = 0;
  bool got_key_ = false;
  // The second of the day in which this input last drew the status line.
  int32_t drawn_in_ = -1;
  // The second of the day at which the last wait began; -1 after a pass.
  int32_t waited_from_ = -1;
};

}  // namespace

std::string IN_PUT(Door& d, const Question& q) {
  // A boundary before the idle count starts again: a caller whose output
  // stalled is ended by the limits as they stood.
  check_carrier(d);
  d.p.screen.show_cursor(true);
  d.st.RESPONSE.clear();
  // The inactivity watchdog and the timeout count from the same second.
  const int32_t start = TIMEX(d);
  d.st.LASTKEY_SECS = start;
  LineInput input(d, start, q.maxlen, q.timeout, q.echofg, q.echobg, q.autoenter, q.echo);
  DIS_PLAY(d, q.prompt,
           {.fg = q.promptfg, .bg = q.promptbg, .row = q.row, .col = q.col, .markup = 1});
  // The typed text begins where the prompt ended; a wrapped first part taken
  // back with Backspace returns the cursor there.
  input.set_start_column(d.st.CUR_COL);
  input.run();
  return d.st.RESPONSE;
}

int16_t DFINKEY(const std::string& key) { return static_cast<int16_t>(code_of(key)); }

std::string continue_prompt(Door& d, const std::string& ansi_prompt,
                            const std::string& plain_prompt) {
  const bool ansi = d.s.GRAPHICS == -1;
  const int16_t row = d.st.CUR_ROW, col = d.st.CUR_COL;
  if (d.st.CUR_ROW == 23) {
    OUT_PUT(d, 1);
  } else {
    CLREOL(d, 23, 1, 0);
  }
  if (ansi) {
    DIS_PLAY(d, ansi_prompt, {.fg = 12, .row = 23, .col = 1, .centre = 1, .markup = 1});
  } else {
    if (d.st.CUR_ROW < 23) OUT_PUT(d, 1);
    DIS_PLAY(d, plain_prompt, {.fg = 15, .newline = 1});
  }
  d.st.NO_NEWLINE = 1;
  std::string key =
      IN_PUT(d, {.maxlen = 1, .echofg = 10, .autoenter = 1, .promptfg = 11, .echo = 0});
  if (ansi) {
    CLREOL(d, 23, 1, 0);
    d.st.CUR_ROW = row;
    d.st.CUR_COL = col;
    d.p.screen.set_cursor(row, col);
  }
  return key;
}

void ENTER(Door& d) {
  continue_prompt(d, " Press (%}ENTER}) to Continue ",
                  std::string(27, ' ') + " Press (ENTER) to Continue ");
}

}  // namespace dv::door
