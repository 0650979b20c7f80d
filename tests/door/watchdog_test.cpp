#include "door/watchdog.h"

#include <gtest/gtest.h>

#include "door/clock.h"
#include "door/input.h"
#include "door/output.h"
#include "platform/errors.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/matchers.h"

namespace dv::door {
namespace {

using dv::testing::HasText;
using std::chrono::milliseconds;
using testing::visible;

class WatchdogTest : public DoorTest {
 protected:
  // KEYTIMER after `idle` seconds without a key; true when it ended the session.
  bool keytimer_after(int idle) {
    int32_t lastkey = TIMEX(d) - idle;
    try {
      KEYTIMER(d, lastkey);
    } catch (const platform::ProgramEnd&) {
      return true;
    }
    return false;
  }
};

TEST_F(WatchdogTest, InactivityLimit) {
  struct Case {
    int16_t timeout;
    int idle;
    bool ends;
    const char* message;
  } const cases[] = {
      {240, 240, false, ""},
      {240, 241, true, "\r\n\r\nKeyboard timeout after 4.0 minutes . . .\a\r\n"},
      {90, 91, true, "Keyboard timeout after 1.50 minutes . . .\a"},
      {65, 66, true, "Keyboard timeout after 1.8 minutes . . .\a"},
      {30, 241, false, ""},  // a limit below a minute counts as 300 seconds
      {30, 301, true, "Keyboard timeout after 5.0 minutes . . .\a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.timeout) + " after " + std::to_string(c.idle));
    reopen_line();  // the exit closed it
    d.st.TIMEOUT = c.timeout;
    EXPECT_EQ(keytimer_after(c.idle), c.ends);
    if (c.ends) {
      EXPECT_THAT(fp.line.sent, HasText(c.message)) << visible(fp.line.sent);
    }
  }
  EXPECT_EQ(d.st.TIMEOUT, 300);
}

TEST_F(WatchdogTest, TimeoutMessageIsCentredForAnsiCallers) {
  ansi();
  EXPECT_TRUE(keytimer_after(241));
  // Two rows down from row 1; 40 characters centred on 80 columns start at 20.
  EXPECT_THAT(fp.line.sent, HasText("\x1b[3;20f")) << visible(fp.line.sent);
}

TEST_F(WatchdogTest, TimeUp) {
  d.s.TIMELEFT = 2;
  EXPECT_FALSE(keytimer_after(0));
  d.s.TIMELEFT = 1;
  EXPECT_TRUE(keytimer_after(0));
  EXPECT_THAT(fp.line.sent, HasText("\r\nSorry, but your time has expired!\a\r\n"))
      << visible(fp.line.sent);
}

TEST_F(WatchdogTest, IdleAcrossMidnight) {
  fp.clock.set({1993, 1, 15, 0, 2, 0, 0});
  int32_t before_midnight = 23 * 3600 + 58 * 60;  // 23:58:00, 240 seconds ago
  int32_t lastkey = before_midnight;
  KEYTIMER(d, lastkey);
  fp.clock.advance(milliseconds(1000));
  EXPECT_THROW(KEYTIMER(d, lastkey), platform::ProgramEnd);
}

TEST_F(WatchdogTest, ClockSetBackRestartsTheCount) {
  int32_t lastkey = TIMEX(d) + 3600;  // the clock went back an hour
  KEYTIMER(d, lastkey);
  EXPECT_EQ(lastkey, TIMEX(d));
}

TEST_F(WatchdogTest, LineRefreshWhileIdle) {
  struct Case {
    int idle;
    int16_t localusr;
    const char* baudconn;
    bool refresh;
  } const cases[] = {
      {49, 0, "9600", false}, {50, 0, "9600", true},  {52, 0, "9600", true},
      {55, 0, "9600", true},  {56, 0, "9600", false}, {110, 0, "9600", true},
      {115, 0, "9600", true}, {116, 0, "9600", false}, {52, 1, "LOCAL", false},
      {52, 1, "2400", true},  // fell back to local after a carrier loss
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.idle) + "s " + c.baudconn);
    fp.clock.advance(std::chrono::minutes(5));  // an idle period of its own
    d.s.LOCALUSR = c.localusr;
    d.s.BAUDCONN = c.baudconn;
    int opens = fp.line.opens;
    auto start = fp.clock.monotonic();
    EXPECT_FALSE(keytimer_after(c.idle));
    EXPECT_EQ(fp.line.opens - opens, c.refresh ? 1 : 0);
    if (!c.refresh) continue;
    EXPECT_GE(fp.clock.monotonic() - start, milliseconds(1900));
    EXPECT_TRUE(fp.line.is_open());
    EXPECT_TRUE(d.st.carrier_event_armed);
    EXPECT_EQ(d.s.LOCALUSR, 0);
  }
}

// Each window of an idle period closes the line once, however often the
// watchdog runs in it; the next idle period has windows of its own.
TEST_F(WatchdogTest, LineRefreshedOncePerWindow) {
  int32_t lastkey = TIMEX(d) - 50;
  const int opens = fp.line.opens;
  for (int pass = 0; pass < 4; ++pass) {
    KEYTIMER(d, lastkey);
    fp.clock.advance(milliseconds(900));
  }
  EXPECT_EQ(fp.line.opens - opens, 1);
  // Nothing is due before the next window: the loop waits for it.
  EXPECT_GT(keytimer_due(d, lastkey), std::chrono::seconds(50));
  fp.clock.advance(keytimer_due(d, lastkey));  // 110 seconds idle
  KEYTIMER(d, lastkey);
  KEYTIMER(d, lastkey);
  EXPECT_EQ(fp.line.opens - opens, 2);
  lastkey = TIMEX(d) - 52;  // a key, then 52 idle seconds again
  KEYTIMER(d, lastkey);
  EXPECT_EQ(fp.line.opens - opens, 3);
}

TEST_F(WatchdogTest, LineThatDoesNotComeBackIsALostCarrier) {
  fp.line.open_result = false;
  EXPECT_TRUE(keytimer_after(52));
}

TEST_F(WatchdogTest, DriverOwnedLineThatDoesNotAnswer) {
  d.s.FOSSIL = 1;
  fp.line.fossil_answer = 0;
  EXPECT_FALSE(keytimer_after(52));
  EXPECT_THAT(fp.line.sent, HasText("Fossil driver not initialized!")) << visible(fp.line.sent);
}

TEST_F(WatchdogTest, CarrierLostEndsTheSession) {
  EXPECT_THROW(CARRIER(d), platform::ProgramEnd);
  EXPECT_EQ(row(10), std::string(19, ' ') + "Carrier lost ... Loading Testing BBS");
  EXPECT_FALSE(d.st.carrier_event_armed);
}

TEST_F(WatchdogTest, CarrierLostWithoutRecycleCarriesOnLocally) {
  d.st.AUTO_RECYCLE = 0;
  CARRIER(d);
  EXPECT_EQ(d.st.NOCARRIER, 1);
  EXPECT_EQ(d.s.LOCALUSR, 1);
  EXPECT_FALSE(fp.line.is_open());
}

// A caller who stops taking what the door sends (a frozen client, flow
// control held) while the game shows him a screen: the send waits only until
// the inactivity limit or his time would end the session, nothing more is
// sent to him, and the next statement boundary ends the session that way,
// drop file written back.
TEST_F(WatchdogTest, ACallerWhoStopsReadingIsEndedByTheLimits) {
  const struct {
    const char* what;
    int16_t minutes;
    int64_t ends_after;
    int16_t left;
  } cases[] = {
      {"the inactivity limit", 60, 241, 56},
      {"his time", 4, 180, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dv::testing::FakePlatform fresh;
    Door door{fresh.p};
    connect(door, {.minutes = c.minutes});
    door.s.SYSTEM_FILE = 5;
    door.st.LASTKEY_SECS = TIMEX(door);  // he has just answered
    fresh.line.stall_on_send("Holy Wars");
    DIS_PLAY(door, "Holy Wars", {.newline = 1});
    DIS_PLAY(door, "of the Heavens", {.newline = 1});
    EXPECT_EQ(fresh.clock.monotonic(), std::chrono::seconds(c.ends_after));
    EXPECT_EQ(exit_code([&] { IN_PUT(door, {.maxlen = 1, .timeout = 240, .autoenter = 1}); }),
              0);
    EXPECT_EQ(fresh.line.sent, "");
    EXPECT_EQ(door.s.TIMELEFT, c.left);
    EXPECT_THAT(fresh.diagnostics.lines.at(0), HasText("stopped reading"));
  }
}

TEST(ElapsedSince, CountsAcrossMidnight) {
  struct Case {
    int32_t from, now, elapsed;
  } const cases[] = {
      {100, 341, 241},
      {86280, 121, 241},       // 23:58:00 to 00:02:01
      {40000, 36400, 0},       // clock set back an hour: the count restarts
      {0, 43200, 43200},
  };
  for (const Case& c : cases) {
    int32_t from = c.from;
    EXPECT_EQ(elapsed_since(from, c.now), c.elapsed) << c.from << " to " << c.now;
  }
}

}  // namespace
}  // namespace dv::door
