// A door context over the fake platform with a remote caller on COM1, the way
// the door and game tests set one up: `connect` gives any door the caller;
// DoorTest is the door tests' fixture (output plain unless a test switches
// ANSI on); StartupTest a door about to start in a fresh game directory;
// `exit_code` runs what must end the program.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "door/door.h"
#include "door/startup.h"
#include "platform/errors.h"
#include "tests/testing/fakes.h"
#include "tests/testing/tempdir.h"

namespace dv::door {

// What the caller's board said of him.
struct Caller {
  bool ansi = false;          // an ANSI terminal (GRAPHICS and MODE)
  std::string baud = "9600";  // the connection rate
  int irq = 0;                // the line's IRQ as the drop file gave it
  int16_t timeout = 240;      // seconds the input waits for a key
  int16_t minutes = 60;       // the time limit, all of it left
};

// The caller on an open COM1 line, mirrored on the local screen, the door
// started now (on the platform's clock) and hang-ups handled.
inline void connect(Door& d, const Caller& c = {}) {
  d.s.LOCALUSR = 0;
  d.s.DISPLAY = -1;
  d.s.GRAPHICS = d.s.MODE = c.ansi ? -1 : 0;
  d.s.COMPORT = 1;
  d.s.BAUDCONN = c.baud;
  d.st.AUTO_RECYCLE = 1;
  d.st.TIMEOUT = c.timeout;
  d.s.TIME_LIMIT = d.s.TIMELEFT = c.minutes;
  platform::DateTime now = d.p.clock.now();
  d.st.DOOR_START_MIN = static_cast<int16_t>(now.hour * 60 + now.minute);
  int16_t status = 0;
  d.p.line.open(1, c.irq, false, status);
  d.st.carrier_event_armed = true;
}

class DoorTest : public ::testing::Test {
 protected:
  explicit DoorTest(const Caller& caller = {}) {
    connect(d, caller);
    d.s.BBSSYS = "Testing BBS";
    d.s.SYSTEM_FILE = 5;  // a board that reads nothing back
  }

  // A fresh line with nothing sent yet.
  void reopen_line() {
    int16_t status = 0;
    fp.line.open(1, 0, false, status);
    fp.line.sent.clear();
    d.st.carrier_event_armed = true;
  }

  void ansi() {
    d.s.GRAPHICS = -1;
    d.s.MODE = -1;
  }

  // Whole seconds passed on the fake clock.
  int64_t seconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(fp.clock.monotonic()).count();
  }

  // Row `row` of the local screen without its trailing blanks.
  std::string row(int row) const {
    std::string text = fp.screen.row_text(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  testing::FakePlatform fp;
  Door d{fp.p};
};

// A door over the fake platform that has not started yet, in a fresh game
// directory whose real files are the door's; the process's current directory
// stays as it is.
class StartupTest : public ::testing::Test {
 protected:
  // Runs INITIALIZE with `tail`; true when it ended the program.
  bool start(const std::string& tail) {
    fp.p.command_tail = tail;
    try {
      INITIALIZE(d);
    } catch (const platform::ProgramEnd&) {
      return true;
    }
    return false;
  }

  testing::TempDir dir;
  platform::posix::PosixFiles game{dir.path()};  // the game directory's
  testing::FakePlatform fp{&game};
  Door d{fp.p};
};

// Runs `f`, which must end the program; its exit code, or -1 and a failure
// when `f` returns.
template <typename F>
int exit_code(F&& f) {
  try {
    f();
  } catch (const platform::ProgramEnd& end) {
    return end.exit_code;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

}  // namespace dv::door
