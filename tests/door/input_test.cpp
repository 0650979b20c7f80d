#include "door/input.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/matchers.h"

namespace dv::door {
namespace {

using dv::testing::HasText;
using dv::testing::Not;
using std::chrono::milliseconds;
using testing::visible;
using namespace std::string_literals;

using InputTest = DoorTest;

// One row of the table: the settings for IN_PUT, the keys typed, and the answer and echo expected.
// The two can differ, as an erased character stays in what was sent.
struct LineCase {
  const char* name;
  int maxlen;
  int autoenter;
  int hi_ascii;
  int sysopkeys;
  std::string typed;
  std::string response;
  std::string sent;  // everything the caller receives (plain terminal)
};

TEST_F(InputTest, LinesTypedByTheCaller) {
  const LineCase cases[] = {
      {"one key ends a one-key answer", 1, 1, 0, 0, "y", "y", "y\r\n"},
      {"enter at once", 40, 1, 0, 0, "\r", "", "\r\n"},
      {"backspace", 40, 0, 0, 0, "ab\bc\r", "ac", "ab\b \bc\r\n"},
      {"backspace on an empty line", 40, 0, 0, 0, "\b\bx\r", "x", "x\r\n"},
      {"control characters ignored", 40, 0, 0, 0, "a\x01\t\x1b" "b\r", "ab", "ab\r\n"},
      {"DEL erases as backspace does", 40, 0, 0, 0, "Watcher\x7f\r", "Watche",
       "Watcher\b \b\r\n"},
      {"high ascii refused", 40, 0, 0, 0, "a\xe9" "b\r", "ab", "ab\r\n"},
      {"high ascii taken", 40, 0, 1, 0, "a\xe9" "b\r", "a\xe9" "b", "a\xe9" "b\r\n"},
      {"H is UP when the program owns the arrows", 40, 0, 0, 1, "H", "UP", "\r\n"},
      {"M is RIGHT when the program owns the arrows", 40, 0, 0, 1, "xM", "RIGHT", "x\r\n"},
      {"H is a letter otherwise", 40, 0, 0, 0, "H\r", "H", "H\r\n"},
      {"a sysop key sequence from the caller is text", 40, 0, 0, 0, "\x1b[19~\x00H\r"s,
       "[19~H", "[19~H\r\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    fp.line.sent.clear();
    d.st.HI_ASCII = static_cast<int16_t>(c.hi_ascii);
    d.st.SYSOPKEYS = static_cast<int16_t>(c.sysopkeys);
    fp.line.type(c.typed);
    std::string answer =
        IN_PUT(d, {.maxlen = c.maxlen, .echofg = 15, .autoenter = c.autoenter, .promptfg = 14});
    EXPECT_EQ(visible(answer), visible(c.response));
    EXPECT_EQ(d.st.RESPONSE, answer);  // where the library's line ends look
    EXPECT_EQ(visible(fp.line.sent), visible(c.sent));
    fp.line.clear_input();
  }
}

TEST_F(InputTest, PromptThenEchoAndNoLineEndWhenAsked) {
  // Good for one input: IN_PUT leaves out the line end and sets this back to 0.
  d.st.NO_NEWLINE = 1;
  fp.line.type("n");
  IN_PUT(d, {.maxlen = 1,
             .timeout = 240,
             .echofg = 15,
             .autoenter = 1,
             .prompt = "Play (}Y}/n)? ",
             .promptfg = 14});
  EXPECT_EQ(fp.line.sent, "Play (Y/n)? n");  // the prompt's markup is read
  EXPECT_EQ(d.st.NO_NEWLINE, 0);
}

TEST_F(InputTest, SysopTypesOnTheLocalKeyboard) {
  fp.keyboard.press("h");
  // The time is a point on the monotonic clock and not a delay, which is why tests that have
  // already waited add the current reading.
  fp.keyboard.press_at(milliseconds(10), "i");
  fp.keyboard.press_at(milliseconds(20), "\r");
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14}), "hi");
  EXPECT_EQ(fp.line.sent, "hi\r\n");
  EXPECT_EQ(row(1), "hi");
}

TEST_F(InputTest, CharacterPastTheLimitIsRefusedWithABell) {
  // The 76th character is answered with a bell and not stored, so the backspace takes away the
  // 75th and 74 remain. A full line does not end by itself here, since autoenter is not asked for.
  fp.line.type(std::string(76, 'x') + "\b\r");
  EXPECT_EQ(IN_PUT(d, {.maxlen = 75, .echofg = 11, .echobg = 1, .promptfg = 14}),
            std::string(74, 'x'));
  EXPECT_EQ(visible(fp.line.sent), visible(std::string(75, 'x') + "\a\b \b\r\n"));
}

// Fifteen words fill columns 3 to 77 after a two-column prompt; the next word
// reaches column 80 and moves to the second row.
const std::string kWords = [] {
  // 15 words of 5 characters make 75, the last of them a blank in column 77.
  std::string s;
  for (int i = 0; i < 15; ++i) s += "word ";
  return s;
}();

TEST_F(InputTest, LongLineWrapsAtTheLastWord) {
  ansi();
  fp.line.type(kWords + "wrapping\r");
  // The wrap is a matter of the screen alone: the answer holds the words in one piece, with no
  // break in it.
  EXPECT_EQ(IN_PUT(d, {.echofg = 11, .prompt = "> ", .promptfg = 14}), kWords + "wrapping");
  // The row helper cuts trailing blanks, so 74 of the 75 characters are left to compare.
  EXPECT_EQ(row(1), "> " + kWords.substr(0, 74));
  EXPECT_EQ(row(2), "wrapping");
  // The answer ended on row 2, and its line end moved the cursor to row 3.
  EXPECT_EQ(d.st.CUR_ROW, 3);
}

TEST_F(InputTest, BackspaceTakesTheWrappedPartBack) {
  ansi();
  // "ab" wraps to row 2, "c" follows; three backspaces empty row 2 and bring
  // row 1 back with the cursor after its last blank, where "Z" lands.
  fp.line.type(kWords + "abc\b\b\bZ\r");
  EXPECT_EQ(IN_PUT(d, {.echofg = 11, .prompt = "> ", .promptfg = 14}), kWords + "Z");
  // The prompt and the 75 characters fill columns 1 to 77, so "Z" stands in column 78.
  EXPECT_EQ(row(1), "> " + kWords + "Z");
  EXPECT_EQ(row(2), "");
}

TEST_F(InputTest, LineEndsWhenTheWrapStoreIsFull) {
  std::string typed;
  // 336 words are 1680 characters, 101 more than the answer takes, and no enter is among them: the
  // full store alone ends the line.
  for (int i = 0; i < 21 * 16; ++i) typed += "word ";
  fp.line.type(typed);
  // 20 wrapped rows of 75 characters and the row on which the 21st wrap fell.
  EXPECT_EQ(IN_PUT(d, {.echofg = 11, .promptfg = 14}), typed.substr(0, 20 * 75 + 79));
}

TEST_F(InputTest, TimeoutAnswersMinusOneWithoutALineEnd) {
  d.st.TIMEOUT = 300;  // the inactivity watchdog must not end the session first
  // Elapsed time counts in whole seconds, so a key after 240.5 seconds still finds 240, which is
  // within the limit.
  fp.line.type_at(milliseconds(240'500), "a\r");
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .timeout = 240, .echofg = 15, .promptfg = 14}), "a")
      << "240 seconds are not more than 240";

  fp.line.sent.clear();
  // Nothing is queued this time, so the wait runs out and the text "-1" comes back in place of an
  // answer. A negative timeout does so too.
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .timeout = -240, .echofg = 15, .promptfg = 14}), "-1");
  EXPECT_EQ(fp.line.sent, "");
}

TEST_F(InputTest, TimeoutAcrossMidnight) {
  d.st.TIMEOUT = 300;
  // The wait runs from second 86310 of the day to second 150 of the next. Subtracting the two
  // directly gives a negative number, with which the timeout would not come due.
  fp.clock.set({1993, 1, 15, 23, 58, 30, 0});
  // With the fixture's start at 09:05 the session would have lasted 893 minutes against a limit of
  // 60.
  d.st.DOOR_START_MIN = 23 * 60 + 58;
  auto start = fp.clock.monotonic();
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .timeout = 240, .echofg = 15, .promptfg = 14}), "-1");
  EXPECT_LE(fp.clock.monotonic() - start, milliseconds(250'000));
}

TEST_F(InputTest, IdleInputWaitsInsteadOfPolling) {
  d.st.TIMEOUT = 300;
  d.s.LOCALUSR = 1;
  d.s.BAUDCONN = "LOCAL";
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .timeout = 240, .echofg = 15, .promptfg = 14}), "-1");
  // One wake-up per 30-second status refresh and one for the timeout.
  EXPECT_LE(fp.waiter.waits, 12);
}

// The fake clock lands every wake-up exactly on a 30-second mark. The status
// line and the time accounting still run at every mark, so an idle caller
// with 4 minutes left is ended by his time limit when the third minute of
// the door begins, with 1 minute left for the board, and not by the keyboard
// timeout at 241 seconds.
TEST_F(InputTest, IdleCallerIsEndedByHisTimeLimitAtTheMarks) {
  fp.clock.set({1993, 1, 15, 9, 5, 35, 0});
  d.st.DOOR_START_MIN = 9 * 60 + 5;
  d.s.TIME_LIMIT = d.s.TIMELEFT = 4;
  d.st.TIMEOUT = 240;
  auto start = seconds();
  EXPECT_THROW(IN_PUT(d, {.maxlen = 1, .timeout = 240, .echofg = 15, .autoenter = 1,
                          .promptfg = 14}),
               platform::ProgramEnd);
  EXPECT_THAT(fp.line.sent, HasText("Sorry, but your time has expired!"));
  EXPECT_THAT(fp.line.sent, Not(HasText("Keyboard timeout")));
  EXPECT_EQ(seconds() - start, 145);  // 09:08:00
  EXPECT_EQ(d.s.TIMELEFT, 1);
}

// Each 30-second mark of a long idle input redraws the status line: its
// clock shows the minute of the last mark, not of the first two.
TEST_F(InputTest, IdleInputRedrawsTheStatusLineAtEveryMark) {
  d.st.TIMEOUT = 300;
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .timeout = 280, .echofg = 15, .promptfg = 14}), "-1");
  EXPECT_EQ(row(25).substr(74), "09:09");  // drawn at 09:09:30, ended at 09:09:41
  EXPECT_EQ(d.s.TIMENOW, 9 * 60 + 9);
}

TEST_F(InputTest, IdleInputRefreshesTheLineOnceInEachWindow) {
  d.st.TIMEOUT = 300;
  // The fixture has already opened the line, so the test counts from here. After 50 and 110
  // seconds the next window would lie beyond the 130-second timeout.
  int opens = fp.line.opens;
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .timeout = 130, .echofg = 15, .promptfg = 14}), "-1");
  EXPECT_EQ(fp.line.opens - opens, 2);  // at 50 and at 110 seconds
  EXPECT_TRUE(fp.line.is_open());
  EXPECT_LE(fp.waiter.waits, 12);  // no busy loop in a window already served
}

// A clock that moves on at every reading, as the clock of a loaded machine
// does between two statements.
class CreepingClock : public platform::Clock {
 public:
  // Keeps a reference to the fake clock, so both show the same time; the base must outlive this
  // object.
  CreepingClock(dv::testing::FakeClock& base, milliseconds step) : base_(base), step_(step) {}
  platform::DateTime now() const override {
    platform::DateTime t = base_.now();
    // The reading returned is the one before the step. The call is allowed in a const method
    // because base_ is a reference to a clock that is not const itself.
    base_.advance(step_);
    return t;
  }
  // Reading this clock adds no step, but it shows the steps that now() has added.
  milliseconds monotonic() const override { return base_.monotonic(); }
  void sleep(milliseconds duration) override { base_.sleep(duration); }

 private:
  dv::testing::FakeClock& base_;
  milliseconds step_;
};

// With the inactivity limit and the input's own timeout both 240 seconds, a
// silent prompt ends in the inactivity watchdog, whatever the clock does
// between the steps of a pass (it moves on 10 ms to 990 ms at each reading).
TEST_F(InputTest, InactivityWinsOverAnEqualTimeout) {
  for (int step = 10; step < 1000; step += 10) {
    SCOPED_TRACE(std::to_string(step) + " ms per reading");
    CreepingClock creeping(fp.clock, milliseconds(step));
    // The same fakes as the fixture's, with the creeping clock in place of the plain one.
    platform::Platform loaded{creeping, fp.screen, fp.keyboard, fp.line, fp.shell,
                              fp.env,   fp.waiter, fp.p.files,  "",      6,       22};
    Door slow(loaded);
    // The fixture's door is never run here, so each step starts from the same untouched state.
    slow.s = d.s;
    slow.st = d.st;
    // The fake clock runs on through all 99 steps, at about 4 minutes each. That is some 396
    // minutes since the door started, so the usual limit of 60 would end the session first.
    slow.s.TIME_LIMIT = 999;
    // The end of the previous step may have closed the line, and its text must not satisfy the
    // check below.
    reopen_line();
    EXPECT_THROW(IN_PUT(slow, {.maxlen = 40, .timeout = 240, .echofg = 15, .autoenter = 1,
                               .promptfg = 14}),
                 platform::ProgramEnd);
    EXPECT_NE(slow.st.RESPONSE, "-1");
    EXPECT_THAT(fp.line.sent, HasText("Keyboard timeout after 4.0 minutes"))
        << visible(fp.line.sent);
  }
}

TEST_F(InputTest, CarrierLossWhileWaitingEndsTheSession) {
  fp.line.drop_carrier_at(milliseconds(10'000));
  EXPECT_THROW(IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14}), platform::ProgramEnd);
  // The loss is noticed when it happens, not at the next 30-second refresh.
  EXPECT_EQ(seconds(), 10);
}

TEST_F(InputTest, CarrierLossWithoutRecycleReturnsWhatWasTyped) {
  // Without recycling a lost carrier does not end the program: the input returns what it has and
  // the session goes on as a local one, with the line closed.
  d.st.AUTO_RECYCLE = 0;
  fp.line.type("ab");
  fp.line.drop_carrier_at(milliseconds(5'000));
  EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14}), "ab");
  EXPECT_EQ(d.st.NOCARRIER, 1);
  EXPECT_EQ(d.s.LOCALUSR, 1);
  EXPECT_FALSE(fp.line.is_open());
}

struct KeyCase {
  const char* name;
  int sysopkeys;
  std::string key;
  std::string response;  // "" when the key only adjusts
  int debit;
  int level;
};

TEST_F(InputTest, SysopTimeAndLevelKeys) {
  // With SYSOPKEYS at 0 the arrows adjust time and level; at 1 they become answers, and page up
  // and down, insert and delete take over the adjusting. The debit is subtracted from the time
  // left, so -5 gives the caller five minutes more.
  const KeyCase cases[] = {
      {"up adds time", 0, std::string("\0H", 2), "", -5, 10},
      {"down takes time", 0, std::string("\0P", 2), "", 5, 10},
      {"left lowers the level", 0, std::string("\0K", 2), "", 0, 9},
      {"right raises the level", 0, std::string("\0M", 2), "", 0, 11},
      {"page up does nothing", 0, std::string("\0I", 2), "", 0, 10},
      {"up is the program's", 1, std::string("\0H", 2), "UP", 0, 10},
      {"left is the program's", 1, std::string("\0K", 2), "LEFT", 0, 10},
      {"page up adds time", 1, std::string("\0I", 2), "", -5, 10},
      {"page down takes time", 1, std::string("\0Q", 2), "", 5, 10},
      {"insert raises the level", 1, std::string("\0R", 2), "", 0, 11},
      {"delete lowers the level", 1, std::string("\0S", 2), "", 0, 9},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    d.st.SYSOPKEYS = static_cast<int16_t>(c.sysopkeys);
    d.s.TIME_DEBIT = 0;
    d.s.LEVEL = 10;
    fp.keyboard.press(c.key);
    // A key that adjusts does not end the input, so the caller's enter has to follow it.
    if (c.response.empty()) fp.line.type_at(fp.clock.monotonic() + milliseconds(1), "\r");
    EXPECT_EQ(IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14}), c.response);
    EXPECT_EQ(d.s.TIME_DEBIT, c.debit);
    EXPECT_EQ(d.s.LEVEL, c.level);
  }
}

TEST_F(InputTest, SysopTogglesAndFlags) {
  d.s.SYSTEM_FILE = 1;
  d.s.SYSOPFLAG = " ";
  d.s.PRINTER = 0;
  d.s.PAGEBELL = -1;
  d.s.CALLALARM = 5;
  // These keys also begin with a zero byte, so the length 2 is given for each.
  for (const char* key : {"\0=", "\0>", "\0A", "\0-"}) fp.keyboard.press(std::string(key, 2));
  fp.line.type_at(milliseconds(10), "\r");
  IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14});
  EXPECT_EQ(d.s.PRINTER, -1);
  EXPECT_EQ(d.s.PAGEBELL, 0);
  // A switch counts as on at -1 and at no other value: 5 is turned to -1, not to 0, and not to -6
  // as flipping its bits would do.
  EXPECT_EQ(d.s.CALLALARM, -1);
  EXPECT_EQ(d.s.SYSOPFLAG, "X");

  // Alt-N replaces the flag; on a board that does not read it nothing changes.
  fp.keyboard.press(std::string("\0" "1", 2));
  fp.line.type_at(fp.clock.monotonic() + milliseconds(10), "\r");
  IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14});
  EXPECT_EQ(d.s.SYSOPFLAG, "N");
  d.s.SYSTEM_FILE = 3;
  // "\0-" put an "X" in the flag above; with this format the "N" must stay.
  fp.keyboard.press(std::string("\0-", 2));
  fp.line.type_at(fp.clock.monotonic() + milliseconds(10), "\r");
  IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14});
  EXPECT_EQ(d.s.SYSOPFLAG, "N");
}

TEST_F(InputTest, EscapeEndsOnlyAChat) {
  fp.keyboard.press("\x1b");
  fp.line.type_at(milliseconds(10), "a\r");
  EXPECT_EQ(IN_PUT(d, {.echofg = 10, .autoenter = 1, .promptfg = 11}), "a");

  d.st.CHAT_ACTIVE = 1;
  fp.line.sent.clear();
  fp.line.type("b");
  fp.keyboard.press_at(fp.clock.monotonic() + milliseconds(10), "\x1b");
  // In a chat the escape itself is the answer: the "b" already echoed is dropped, and no line end
  // is sent.
  EXPECT_EQ(IN_PUT(d, {.echofg = 10, .autoenter = 1, .promptfg = 11}), "\x1b");
  EXPECT_EQ(fp.line.sent, "b");
}

TEST_F(InputTest, F8EndsTheSession) {
  fp.keyboard.press_at(milliseconds(1000), std::string("\0B", 2));
  EXPECT_THROW(IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14}), platform::ProgramEnd);
}

TEST_F(InputTest, EnterRestoresTheCursorForAnsiCallers) {
  ansi();
  d.st.CUR_ROW = 5;
  d.st.CUR_COL = 12;
  // Enter is not required: another key ends the pause as well.
  fp.line.type("x");
  ENTER(d);
  EXPECT_EQ(d.st.CUR_ROW, 5);
  EXPECT_EQ(d.st.CUR_COL, 12);
  // The prompt has been wiped from its row, and no line end was sent that could move the cursor
  // away from the place to restore.
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(d.st.NO_NEWLINE, 0);
  EXPECT_THAT(fp.line.sent, HasText("ENTER"));
  EXPECT_THAT(fp.line.sent, Not(HasText("\r\n")));
}

TEST_F(InputTest, EnterForPlainCallers) {
  d.st.CUR_ROW = 10;
  fp.line.type("\r");
  ENTER(d);
  // The prompt is shown from row 23, where a line end sends two.
  EXPECT_EQ(visible(fp.line.sent),
            visible(std::string(27, ' ') + " Press (ENTER) to Continue \r\n\r\n"));
}

TEST(KeyCodes, Dfinkey) {
  const std::pair<std::string, int> cases[] = {
      {"", 0}, {"\r", 13}, {"\x1b", 27}, {std::string("\0H", 2), kKeyUp},
      {std::string("\0D", 2), kKeyF10}, {"ab", 'a' + 'b' * 256},
  };
  for (const auto& [key, code] : cases) {
    // The first byte counts once and the second 256 times: "ab" gives 97 + 98 * 256 = 25185, and
    // "\0H" gives 72 * 256 = 18432. An empty string, meaning no key, gives 0.
    EXPECT_EQ(DFINKEY(key), code) << visible(key);
  }
}

}  // namespace
}  // namespace dv::door
