/*
 * Drives door code through scripted input on simulated time, with no real waiting. Line, keyboard
 * and waiter share one clock by reference, and script entries fall due by comparison with its
 * monotonic time. The waiter asks line and keyboard for their next event and advances the clock to
 * the earliest, after which the polling reads hand the bytes or keys over. A stalled send advances
 * the same clock, so it can also make scripted input due.
 */
#include "tests/testing/fakes.h"

#include <algorithm>
#include <cstdio>

namespace dv::testing {

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int days_in(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, since it indexes the table directly.
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}
}  // namespace

FakeClock::FakeClock(platform::DateTime start) : start_(start) {}

void FakeClock::set(platform::DateTime t) {
  start_ = t;
  // Keep monotonic time running; only the wall clock jumps.
  start_.millisecond = t.millisecond;
  int64_t ms = elapsed_.count();
  // Rebase so that now() == t at the current monotonic time.
  int64_t back = ms;
  platform::DateTime s = t;
  // Time of day of t less the time already elapsed, which now() adds back. Setting 00:00:10 after
  // 15 s gives -5000 ms; the loop borrows a day, leaving 86395000 ms, or 23:59:55 the day before.
  int64_t total = (s.hour * 3600 + s.minute * 60 + s.second) * 1000LL + s.millisecond - back;
  while (total < 0) {
    total += 86400000LL;
    if (--s.day < 1) {
      if (--s.month < 1) { s.month = 12; --s.year; }
      s.day = days_in(s.year, s.month);
    }
  }
  s.hour = static_cast<int>(total / 3600000);
  s.minute = static_cast<int>(total / 60000 % 60);
  s.second = static_cast<int>(total / 1000 % 60);
  s.millisecond = static_cast<int>(total % 1000);
  start_ = s;
}

platform::DateTime FakeClock::now() const {
  platform::DateTime t = start_;
  int64_t total = (t.hour * 3600 + t.minute * 60 + t.second) * 1000LL + t.millisecond +
                  elapsed_.count();
  int64_t days = total / 86400000LL;
  total %= 86400000LL;
  t.hour = static_cast<int>(total / 3600000);
  t.minute = static_cast<int>(total / 60000 % 60);
  t.second = static_cast<int>(total / 1000 % 60);
  t.millisecond = static_cast<int>(total % 1000);
  // Whole days are carried one at a time so that month lengths and leap years are respected.
  while (days-- > 0) {
    if (++t.day > days_in(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) { t.month = 1; ++t.year; }
    }
  }
  return t;
}

bool FakeLine::open(int, int, bool fossil, int16_t& fossil_status) {
  ++opens;
  if (fossil) fossil_status = fossil_answer;
  open_ = open_result;
  return open_result;
}

bool FakeLine::send(std::string_view bytes) {
  // A closed line swallows the bytes and reports success: nothing is recorded and no trigger is
  // used up.
  if (!open_) return true;
  if (!drop_on_send_.empty() && bytes.find(drop_on_send_) != std::string_view::npos) {
    drop_on_send_.clear();
    // Taking the minimum keeps an earlier scheduled drop. The drop time is now at or before the
    // present, so the carrier check below fails this very send.
    drop_at_ = std::min(drop_at_, clock_.monotonic());
  }
  if (carrier_lost()) return false;
  if (!stall_on_send_.empty() && bytes.find(stall_on_send_) != std::string_view::npos) {
    stall_on_send_.clear();
    stalled_ = true;
  }
  // Nothing resets the stall, not even close() and open().
  if (stalled_) {
    clock_.advance(send_limit);
    return false;
  }
  sent.append(bytes);
  return true;
}

void FakeLine::arrive() {
  auto now = clock_.monotonic();
  // Entries due at the same time are delivered in the order they were scripted.
  while (!script_.empty() && script_.begin()->first <= now) {
    for (char c : script_.begin()->second) buffer_.push_back(static_cast<uint8_t>(c));
    script_.erase(script_.begin());
  }
}

int FakeLine::read_byte() {
  if (!open_) return -1;
  arrive();
  if (buffer_.empty()) return -1;
  int b = buffer_.front();
  buffer_.pop_front();
  return b;
}

bool FakeLine::data_waiting() {
  if (!open_) return false;
  arrive();
  return !buffer_.empty();
}

void FakeLine::clear_input() {
  // Bytes already due are pulled in first; otherwise they would survive the clearing and turn up
  // at the next read.
  arrive();
  buffer_.clear();
}

bool FakeLine::carrier_lost() { return open_ && clock_.monotonic() >= drop_at_; }

void FakeLine::type_at(milliseconds at, const std::string& bytes) { script_.emplace(at, bytes); }

milliseconds FakeLine::next_event() const {
  milliseconds next = milliseconds::max();
  // Bytes typed at a closed line wake nobody: the door reads none of them.
  if (!open_) return next;
  // Unread bytes count as an event now, so a wait returns without moving the clock.
  if (!buffer_.empty()) return clock_.monotonic();
  if (!script_.empty()) next = script_.begin()->first;
  if (drop_at_ < next) next = drop_at_;
  return next;
}

std::string FakeKeyboard::read_key() {
  if (keys_.empty() || keys_.begin()->first > clock_.monotonic()) return "";
  std::string k = keys_.begin()->second;
  keys_.erase(keys_.begin());
  return k;
}

milliseconds FakeKeyboard::next_event() const {
  return keys_.empty() ? milliseconds::max() : keys_.begin()->first;
}

void FakeWaiter::wait(milliseconds timeout) {
  ++waits;
  auto now = clock_.monotonic();
  // Adding now to the maximum would overflow, so that value stays as it is and means no timeout.
  auto until = timeout == milliseconds::max() ? milliseconds::max() : now + timeout;
  until = std::min({until, line_.next_event(), keyboard_.next_event()});
  if (until == milliseconds::max()) {
    // Nothing will ever arrive: a door waiting forever is a test fault.
    std::fprintf(stderr, "FakeWaiter: waiting forever with nothing scripted\n");
    std::abort();
  }
  // An event time may lie in the past, such as a carrier already dropped; the clock must not run
  // backwards.
  if (until > now) clock_.advance(until - now);
}

std::string FakeEnv::get(const std::string& name) const {
  auto it = vars.find(name);
  return it == vars.end() ? "" : it->second;
}

std::string visible(const std::string& bytes) {
  std::string out;
  // Unsigned, so that byte B3 prints as <xB3> and not as a sign-extended negative number.
  for (unsigned char c : bytes) {
    if (c == 27) out += "<ESC>";
    else if (c == 13) out += "<CR>";
    else if (c == 10) out += "<LF>";
    else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<x%02X>", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out;
}

}  // namespace dv::testing
