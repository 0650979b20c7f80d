// A door context over the fake platform: a remote caller on COM1 whose line
// is open, output plain (no ANSI) unless a test switches it on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/door.h"
#include "tests/testing/fakes.h"

namespace dv::door {

class DoorTest : public ::testing::Test {
 protected:
  DoorTest() {
    d.s.LOCALUSR = 0;
    d.s.DISPLAY = -1;
    d.s.GRAPHICS = 0;
    d.s.MODE = 0;
    d.s.COMPORT = 1;
    d.s.BAUDCONN = "9600";
    d.s.AUTO_RECYCLE = 1;
    d.s.TIMEOUT = 240;
    d.s.TIMELEFT = 60;
    // The door started at the fake clock's 09:05 with an hour to go.
    d.s.TIME_LIMIT = 60;
    d.st.DOOR_START_MIN = 9 * 60 + 5;
    d.s.BBSSYS = "Testing BBS";
    d.s.SYSTEM_FILE = 5;  // a board that reads nothing back
    reopen_line();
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

}  // namespace dv::door
