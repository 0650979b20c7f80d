// In-memory test doubles of the platform layer. Time is a manual clock that
// waits advance instantly; the caller and the sysop's keyboard are scripts of
// bytes due at given times; everything sent is recorded.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"

namespace dv::testing {

using std::chrono::milliseconds;

class FakeClock : public platform::Clock {
 public:
  // Starts at `start` (a fixed instant, never the real time).
  explicit FakeClock(platform::DateTime start = {1993, 1, 15, 9, 5, 0, 0});
  platform::DateTime now() const override;
  milliseconds monotonic() const override { return elapsed_; }
  void sleep(milliseconds duration) override { advance(duration); }
  // What is waited for is looked at now and again once the whole bound has
  // passed on this clock; nothing waits in real time.
  bool block(milliseconds bound, const std::function<bool(milliseconds)>& wait_for) override {
    if (wait_for(milliseconds(0))) return true;
    advance(bound);
    return wait_for(milliseconds(0));
  }
  void advance(milliseconds duration) { elapsed_ += duration; }
  void set(platform::DateTime t);
  milliseconds total_slept() const { return elapsed_; }

 private:
  platform::DateTime start_;
  milliseconds elapsed_{0};
};

// A scripted caller: bytes that arrive at given times (on the fake clock),
// every byte the door sends recorded in order.
class FakeLine : public platform::Line {
 public:
  explicit FakeLine(FakeClock& clock) : clock_(clock) {}
  bool open(int port, int irq, bool fossil, int16_t& fossil_status) override;
  void close() override { open_ = false; }
  bool is_open() const override { return open_; }
  bool send(std::string_view bytes) override;
  void set_send_limit(milliseconds limit) override { send_limit = limit; }
  bool output_stalled() const override { return stalled_; }
  int read_byte() override;
  bool data_waiting() override;
  void clear_input() override;
  bool carrier_lost() override;
  void set_dtr(bool on) override { dtr_log_ += on ? '1' : '0'; }
  void set_options(const platform::LineOptions& o) override { options = o; }
  bool is_socket(int fd) const override { return sockets.count(fd) != 0; }

  // Script: `bytes` arrive `at` after the start of the fake clock.
  void type_at(milliseconds at, const std::string& bytes);
  void type(const std::string& bytes) { type_at(clock_.monotonic(), bytes); }
  // The carrier drops at time `at`.
  void drop_carrier_at(milliseconds at) { drop_at_ = at; }
  // The carrier drops as the door sends bytes holding `text`: that send and
  // every later one fail.
  void drop_carrier_on_send(const std::string& text) { drop_on_send_ = text; }
  // The caller stops reading as the door sends bytes holding `text`: that
  // send and every later one wait out their limit and give up.
  void stall_on_send(const std::string& text) { stall_on_send_ = text; }
  // The time the next scripted byte arrives, or max when none.
  milliseconds next_event() const;

  std::string sent;       // every byte sent while open
  std::string dtr_log_;   // '0' and '1' for each DTR change
  int opens = 0;          // how many times open() was called
  int16_t fossil_answer = 0x1954;
  bool open_result = true;
  platform::LineOptions options;  // the last options set
  milliseconds send_limit{0};     // the last send limit set
  std::set<int> sockets;          // descriptors that count as live sockets

 private:
  FakeClock& clock_;
  bool open_ = false;
  std::multimap<milliseconds, std::string> script_;
  std::deque<uint8_t> buffer_;
  milliseconds drop_at_ = milliseconds::max();
  std::string drop_on_send_;
  std::string stall_on_send_;
  bool stalled_ = false;
  void arrive();
};

// Scripted sysop keys (PC key strings) due at given times.
class FakeKeyboard : public platform::Keyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {}
  std::string read_key() override;
  void press_at(milliseconds at, const std::string& key) { keys_.emplace(at, key); }
  void press(const std::string& key) { press_at(clock_.monotonic(), key); }
  milliseconds next_event() const;

 private:
  FakeClock& clock_;
  std::multimap<milliseconds, std::string> keys_;
};

// Waiting jumps the fake clock to the next scripted event or the timeout.
class FakeWaiter : public platform::Waiter {
 public:
  FakeWaiter(FakeClock& clock, FakeLine& line, FakeKeyboard& keyboard)
      : clock_(clock), line_(line), keyboard_(keyboard) {}
  void wait(milliseconds timeout) override;
  int waits = 0;

 private:
  FakeClock& clock_;
  FakeLine& line_;
  FakeKeyboard& keyboard_;
};

class FakeShell : public platform::Shell {
 public:
  int run() override { ++runs; return 0; }
  int runs = 0;
};

class FakeEnv : public platform::Env {
 public:
  std::string get(const std::string& name) const override;
  std::map<std::string, std::string> vars;
};

// Records the sysop's diagnostic lines, one string each.
class FakeDiagnostics : public platform::Diagnostics {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// The whole fake platform, headless screen included.
struct FakePlatform {
  FakeClock clock;
  platform::Screen screen;
  FakeLine line{clock};
  FakeKeyboard keyboard{clock};
  FakeShell shell;
  FakeEnv env;
  FakeWaiter waiter{clock, line, keyboard};
  FakeDiagnostics diagnostics;
  // The files the door is given: `files`, else the real ones, absolute paths
  // as they are and relative ones in the current directory.
  explicit FakePlatform(platform::Files* files = nullptr)
      : p{clock,  screen, keyboard, line, shell, env,
          waiter, files ? *files : disk, "", 6, 22, &diagnostics} {}
  platform::posix::PosixFiles disk;
  platform::Platform p;
};

// Makes control characters visible in failure messages: "\x1b[0m" reads
// "<ESC>[0m", CR "<CR>", LF "<LF>", other bytes below 32 or above 126 "<xNN>".
std::string visible(const std::string& bytes);

}  // namespace dv::testing
