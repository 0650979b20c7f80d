// A game session over the fake platform in a fresh game directory (on disk,
// not the current directory; or in memory for faults only a fake makes): a caller
// on the scripted line (or the sysop at the scripted keyboard in a local
// session), a scripted random source, and the game's files written through
// the game's own writers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "door/clock.h"
#include "door/door.h"
#include "game/data/datafiles.h"
#include "game/game.h"
#include "platform/errors.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/fakes.h"
#include "tests/testing/gods.h"
#include "tests/testing/scripted_random.h"
#include "tests/testing/tempdir.h"

namespace dv::game {

// Every screen the sysop's terminal was handed, with the time it was shown.
class FrameRecorder : public platform::Renderer {
 public:
  explicit FrameRecorder(const platform::Clock& clock) : clock_(clock) {}
  struct Frame {
    std::chrono::milliseconds at;
    platform::SavedScreen cells;
    std::string row(int r) const;
    uint8_t attr(int r, int c) const { return cells[(r - 1) * 80 + (c - 1)] >> 8; }
  };
  void render(const platform::Screen& screen) override;
  void bell() override {}
  // The first frame whose row `r` contains `text`; null when none.
  const Frame* first_with(int r, const std::string& text) const;
  std::vector<Frame> frames;

 private:
  const platform::Clock& clock_;
};

class SessionTest : public ::testing::Test {
 protected:
  enum class Where { kDisk, kMemory };
  explicit SessionTest(Where where = Where::kDisk);

  // A remote caller with an ANSI terminal, already past the door's start-up;
  // the drop file in use is one the door writes nothing back to.
  void remote_caller(const std::string& name = "John Smith");
  // A local test session: run_session starts the door with LOCAL.
  void local_session() { p.command_tail = "LOCAL"; }

  // The caller types `bytes` now (they wait in the line's input buffer).
  void type(const std::string& bytes) { line.type(bytes); }
  // The sysop presses each character of `keys` (or one extended key).
  void press(const std::string& keys);
  void press_key(const std::string& key) { keyboard.press(key); }

  // Runs `flow` until the program ends; returns the exit code.
  int run(const std::function<void()>& flow);

  // Everything sent to the caller with the escape sequences taken out.
  std::string caller_text() const;

  void write_miracles();
  void write_players(const std::vector<God>& gods);
  static God god(const std::string& uname, const std::string& gname, int32_t followers = 1000,
                 float respect = 5, float energy = 5);

  testing::TempDir dir;
  platform::posix::PosixFiles disk{dir.path()};
  testing::FakeFiles memory;
  platform::Files& files;  // the game directory: `disk` or `memory`
  testing::FakeClock clock;
  FrameRecorder recorder{clock};
  platform::Screen screen{&recorder};
  testing::FakeLine line{clock};
  testing::FakeKeyboard keyboard{clock};
  testing::FakeShell shell;
  testing::FakeEnv env;
  testing::FakeWaiter waiter{clock, line, keyboard};
  platform::Platform p{clock, screen, keyboard, line, shell, env, waiter, files, "", 6, 22};
  door::Door d{p};
  testing::ScriptedRandom rng;
  Game g{d, rng};
};

inline std::string FrameRecorder::Frame::row(int r) const {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>(cells[(r - 1) * 80 + (c - 1)] & 0xFF);
  return s;
}

inline void FrameRecorder::render(const platform::Screen& screen) {
  platform::SavedScreen cells = screen.save();
  if (!frames.empty() && frames.back().cells == cells) return;
  frames.push_back({clock_.monotonic(), cells});
}

inline const FrameRecorder::Frame* FrameRecorder::first_with(int r,
                                                             const std::string& text) const {
  for (const Frame& f : frames)
    if (f.row(r).find(text) != std::string::npos) return &f;
  return nullptr;
}

inline SessionTest::SessionTest(Where where)
    : files(where == Where::kMemory ? static_cast<platform::Files&>(memory) : disk) {
  d.s.PROGNAME = "Deivarra";
  d.st.VERSION = " v1.22";
  d.st.EXENAME = "DV";
  d.st.TIMEOUT = 240;
}

inline void SessionTest::remote_caller(const std::string& name) {
  d.s.NAME = name;
  d.s.FIRST = name.substr(0, name.find(' '));
  d.s.BBSSYS = "Test BBS";
  door::connect(d, {.ansi = true, .baud = "38400", .irq = 4, .timeout = d.st.TIMEOUT});
  d.s.LOGONMINS = d.st.DOOR_START_MIN;
  door::time_accounting(d);
  d.s.SYSTEM_FILE = dropfile::kChain;
}

inline void SessionTest::press(const std::string& keys) {
  for (char c : keys) keyboard.press(std::string(1, c));
}

inline int SessionTest::run(const std::function<void()>& flow) { return door::exit_code(flow); }

inline std::string SessionTest::caller_text() const {
  std::string out;
  const std::string& s = line.sent;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
      i += 2;
      while (i < s.size() && !(s[i] >= '@' && s[i] <= '~')) ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

inline void SessionTest::write_miracles() {
  MiracleTable t;
  for (int k = 1; k <= kMiracles; ++k)
    t.slot[k] = {"Miracle " + std::to_string(k), static_cast<float>(k), static_cast<float>(k),
                 1};
  t.slot[1].MNAME = "Rain of Frogs";
  save_miracles(files, t);
}

inline void SessionTest::write_players(const std::vector<God>& gods) {
  PlayerTable t;
  for (size_t i = 0; i < gods.size(); ++i) t.slot[i + 1] = gods[i];
  t.USERS = static_cast<float>(gods.size());
  save_players(files, t);
}

inline God SessionTest::god(const std::string& uname, const std::string& gname,
                            int32_t followers, float respect, float energy) {
  God g = testing::new_god(uname, gname, uname + " Faithful", followers);
  g.RESPECT = respect;
  g.ENERGY = energy;
  return g;
}

}  // namespace dv::game
