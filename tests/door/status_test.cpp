#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "door/input.h"
#include "door/output.h"
#include "door/screen_save.h"
#include "door/status_line.h"
#include "door/sysop_functions.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/matchers.h"

namespace dv::door {
namespace {

using dv::testing::HasText;
using dv::testing::Not;
using std::chrono::milliseconds;
using testing::visible;

milliseconds secs(int n) { return std::chrono::seconds(n); }
milliseconds mins(int n) { return std::chrono::minutes(n); }

const std::string kF5("\0?", 2), kF9("\0C", 2), kF10("\0D", 2), kHome("\0G", 2), kUp("\0H", 2);

// An 80-column row with the given texts placed at their columns, trailing
// blanks dropped (as DoorTest::row reads the screen).
std::string placed(const std::vector<std::pair<int, std::string>>& texts) {
  std::string line(80, ' ');
  for (const auto& [col, text] : texts) line.replace(col - 1, text.size(), text);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// A DOOR.SYS caller on node 1 who logged on at 07:38 and started the door at
// 09:05 (the fake clock) with an hour to go.
void door_sys_caller(Door& d) {
  dropfile::DoorSession& s = d.s;
  s.SYSTEM_FILE = 3;
  s.NODENUM = 1;
  s.BAUDCONN = "9600";
  s.LOCALUSR = 0;
  s.ECC = 1;
  s.NAME = "John Smith";
  s.PROGNAME = "Deivarra";
  d.st.VERSION = "v1";
  s.LOGONMINS = 7 * 60 + 38;
  s.LOGONHRS = "07:38";
  s.GRAPHICS = -1;
  s.LASTON = "01/14/93";
  s.LEVEL = 110;
  s.TIMESON = 5;
  s.UPLOADS = 3;
  s.DOWNLOADS = 7;
  s.TIME_LIMIT = 60;
  s.TIME_DEBIT = 0;
}

class StatusTest : public DoorTest {
 protected:
  StatusTest() { door_sys_caller(d); }

  void press_at(milliseconds at, const std::string& key) { fp.keyboard.press_at(at, key); }
};

TEST_F(StatusTest, BothRowsAsTheLayoutSays) {
  d.st.CUR_ROW = 7;
  d.st.CUR_COL = 12;
  STATUSLINE(d);
  EXPECT_EQ(
      row(24),
      placed({{1, "1 (9600E) John Smith"}, {34, "Deivarrav1"}, {71, " 87"}, {75, "07:38"}}));
  EXPECT_EQ(row(25), placed({{1, "G"},
                             {3, "(01/14/93)"},
                             {15, "Sec(0)=110"},
                             {27, "Times On= 5   Up:Dn=3:7"},
                             {60, "HOME=Help"},
                             {71, " 60"},
                             {75, "09:05"}}));
  // The node and its blank in yellow on red, the rest black on white.
  EXPECT_EQ(fp.screen.cell(24, 1).attr, 0x4E);
  EXPECT_EQ(fp.screen.cell(24, 2).attr, 0x4E);
  EXPECT_EQ(fp.screen.cell(24, 3).attr, 0x70);
  EXPECT_EQ(fp.screen.cell(25, 80).attr, 0x70);
  // The session window, its colour and its cursor are given back.
  EXPECT_EQ(fp.screen.window_top(), 1);
  EXPECT_EQ(fp.screen.window_bottom(), 23);
  EXPECT_EQ(fp.screen.attr(), 0x0F);
  EXPECT_EQ(fp.screen.cursor_row(), 7);
  EXPECT_EQ(fp.screen.cursor_col(), 12);
  EXPECT_EQ(d.s.TIMEUSED, 87);
  EXPECT_EQ(d.s.TIMELEFT, 60);
}

struct LayoutCase {
  const char* name;
  std::function<void(dropfile::DoorSession&)> set;
  int row;
  int col;
  std::string text;
  const char* version = "v1";  // the door's version after its name
};

TEST_F(StatusTest, LayoutEdgeCases) {
  using S = dropfile::DoorSession;
  // A caller of a name `length` characters long in the game's own title,
  // which is centred at column 32.
  auto named = [](size_t length) {
    return [length](S& s) {
      s.NAME = std::string(length, 'n');
      s.PROGNAME = "Deivarra ";
    };
  };
  const LayoutCase cases[] = {
      {"two-digit node touches the parenthesis", [](S& s) { s.NODENUM = 12; }, 24, 1,
       "12(9600E) John"},
      {"one-digit node has a blank", [](S& s) { s.NODENUM = 3; }, 24, 1, "3 (9600E) John"},
      {"no E for an error-free line", [](S& s) { s.ECC = 0; }, 24, 1, "1 (9600) John"},
      {"no E in a local session",
       [](S& s) {
         s.BAUDCONN = "LOCAL";
         s.LOCALUSR = 1;
       },
       24, 1, "1 (LOCAL) John"},
      {"time used above 999 from column 70", [](S& s) { s.LOGONMINS = 751; }, 24, 69, " 1234 "},
      {"time used below 100 right-aligned at 71", [](S&) {}, 24, 70, "  87 "},
      {"title centred, 34.5 rounds to 34", [](S&) {}, 24, 33, " Deivarrav1 "},
      {"title centred, 32.5 rounds to 32", [](S&) {}, 24, 31, " Deivarrav1.0.0 ", "v1.0.0"},
      {"title centred, 35.5 rounds to 36", [](S&) {}, 24, 35, " Deivarra ", ""},
      {"a long name pushes the title one blank past it",
       [](S& s) { s.NAME = "Bartholomew Fitzgerald-Smythe"; }, 24, 1,
       "1 (9600E) Bartholomew Fitzgerald-Smythe Deivarrav1"},
      {"a name ending just before the title leaves it in its place",
       [](S& s) { s.NAME = "Johnathan Smithersonian"; }, 24, 11,
       "Johnathan SmithersonianDeivarrav1"},
      {"a 21-character name before the game's own title", named(21), 24, 31, "nDeivarra v1.22 ",
       "v1.22"},
      {"a 22-character name reaches column c: the title one blank past it", named(22), 24, 32,
       "n Deivarra v1.22 ", "v1.22"},
      {"ascii caller", [](S& s) { s.GRAPHICS = 0; }, 25, 1, "A (01/14/93)"},
      {"one-digit call count between blanks", [](S&) {}, 25, 27, "Times On= 5   Up:Dn="},
      {"two digits", [](S& s) { s.TIMESON = 42; }, 25, 27, "Times On=42  Up:Dn="},
      {"three digits", [](S& s) { s.TIMESON = 150; }, 25, 27, "Times On=150  Up:Dn="},
      {"four digits with a comma", [](S& s) { s.TIMESON = 1005; }, 25, 27,
       "Times On=1,005  Up:Dn="},
      {"five digits with a comma", [](S& s) { s.TIMESON = 12345; }, 25, 27,
       "Times On=12,345  Up:Dn=3:7"},
      {"time left above 999", [](S& s) { s.TIME_LIMIT = 1000; }, 25, 70, "1000 09:05"},
      {"time left above 9999 keeps its four columns", [](S& s) { s.TIME_LIMIT = 32767; }, 25,
       69, " 9999 09:05"},
      {"time used too", [](S& s) { s.LOGONMINS = -20000; }, 24, 69, " 9999 07:38"},
      {"the sysop's debit counts against time left", [](S& s) { s.TIME_DEBIT = -10; }, 25, 70,
       "  70 09:05"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    door_sys_caller(d);
    c.set(d.s);
    d.st.VERSION = c.version;
    STATUSLINE(d);
    EXPECT_EQ(fp.screen.row_text(c.row).substr(c.col - 1, c.text.size()), c.text);
  }
}

// Only the figure shown stops at 9999: the time left the door keeps and
// writes back stays exact.
TEST_F(StatusTest, LargeTimeLeftIsExactBehindItsFigure) {
  d.s.TIME_LIMIT = 32767;
  STATUSLINE(d);
  EXPECT_EQ(d.s.TIMELEFT, 32767);
  EXPECT_EQ(row(25).substr(69), "9999 09:05");
}

TEST_F(StatusTest, SysopFlagBlinksOnPcboardFormatsOnly) {
  d.s.SYSOPFLAG = "X";
  STATUSLINE(d);
  EXPECT_EQ(fp.screen.cell(24, 74).ch, ' ');

  d.s.SYSTEM_FILE = 1;
  STATUSLINE(d);
  EXPECT_EQ(fp.screen.cell(24, 74).ch, 'X');
  EXPECT_EQ(fp.screen.cell(24, 74).attr, 0xF0);
  EXPECT_EQ(fp.screen.cell(24, 75).attr, 0x70);
}

TEST_F(StatusTest, NotDrawnWhenSwitchedOffOrTheDisplayIsOff) {
  const std::pair<int16_t, int16_t> cases[] = {{1, -1}, {0, 0}};  // NO_STATUS, DISPLAY
  for (const auto& [no_status, display] : cases) {
    d.st.NO_STATUS = no_status;
    d.s.DISPLAY = display;
    d.st.HELP_SHOWN = 1;
    d.s.TIME_DEBIT = -5;
    STATUSLINE(d);
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "");
    // The time accounting still runs.
    EXPECT_EQ(d.s.TIMELEFT, 65);
    EXPECT_EQ(d.st.HELP_SHOWN, 0);
  }
}

TEST_F(StatusTest, HomeShowsTheHelpLineAndBack) {
  d.s.PRINTER = -1;
  d.s.PAGEBELL = 0;
  d.s.CALLALARM = 0;
  HOME(d);
  EXPECT_EQ(d.st.HELP_SHOWN, 1);
  EXPECT_EQ(row(24),
            "1  \x18 = Add Time     \x19 = Subtract Time     \x1A = Add Level     \x1B = "
            "Subtract Level");
  EXPECT_EQ(row(25),
            "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat");
  EXPECT_EQ(fp.screen.cell(24, 1).attr, 0x4E);
  EXPECT_EQ(fp.screen.window_bottom(), 23);

  HOME(d);
  EXPECT_EQ(d.st.HELP_SHOWN, 0);
  EXPECT_EQ(row(25).substr(59, 9), "HOME=Help");

  // The boards that read the sysop's flag name Alt-N and Alt-X.
  d.s.SYSTEM_FILE = 2;
  d.s.NODENUM = 12;
  d.s.PAGEBELL = -1;
  d.s.CALLALARM = -1;
  HOME(d);
  EXPECT_EQ(row(24),
            "12ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1A = Level+   "
            "\x1B = Level-");
  EXPECT_EQ(row(25).substr(10, 40), "[Y]  F4=Page[Y]  F5=Shell  F7=Alarm[Y]  ");
}

TEST_F(StatusTest, HelpLineNotDrawnWithoutStatus) {
  d.st.NO_STATUS = 1;
  HOME(d);
  EXPECT_EQ(d.st.HELP_SHOWN, 1);
  EXPECT_EQ(row(24), "");
}

TEST_F(StatusTest, InputRedrawsTheStatusLine) {
  // Up twice: ten minutes more, shown at once.
  STATUSLINE(d);
  press_at(milliseconds(100), kUp);
  press_at(milliseconds(200), kUp);
  fp.line.type_at(secs(1), "\r");
  IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14});
  EXPECT_EQ(d.s.TIME_DEBIT, -10);
  EXPECT_EQ(row(25).substr(69), "  70 09:05");

  // An idle minute: the refresh at 09:06:00 shows the minute gone.
  fp.line.type_at(secs(70), "\r");
  IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14});
  EXPECT_EQ(row(25).substr(69), "  69 09:06");

  // Home from the keyboard shows the help line.
  press_at(secs(71), kHome);
  fp.line.type_at(secs(72), "\r");
  IN_PUT(d, {.maxlen = 40, .echofg = 15, .promptfg = 14});
  EXPECT_THAT(row(24), HasText("Add Time"));
}

// A waiter that wakes later than asked, as one does on a busy machine.
class LateWaiter : public platform::Waiter {
 public:
  LateWaiter(platform::Waiter& inner, dv::testing::FakeClock& clock, milliseconds late)
      : inner_(inner), clock_(clock), late_(late) {}
  void wait(milliseconds timeout) override {
    inner_.wait(timeout);
    clock_.advance(late_);
  }

 private:
  platform::Waiter& inner_;
  dv::testing::FakeClock& clock_;
  milliseconds late_;
};

// The wait before the refresh at 09:06:00 ends 1.5 seconds late, past that
// second: the line is drawn all the same, once.
TEST_F(StatusTest, RefreshDrawnWhenTheWaitWakesPastItsSecond) {
  LateWaiter late(fp.waiter, fp.clock, milliseconds(1500));
  platform::Platform busy{fp.clock, fp.screen,  fp.keyboard, fp.line, fp.shell, fp.env,
                          late,     fp.p.files, "",          6,       22};
  Door slow(busy);
  slow.s = d.s;
  slow.st = d.st;
  STATUSLINE(slow);
  EXPECT_EQ(row(25).substr(69), "  60 09:05");
  fp.line.type_at(secs(70), "\r");
  IN_PUT(slow, {.maxlen = 40, .echofg = 15, .promptfg = 14});
  EXPECT_EQ(row(25).substr(69), "  59 09:06");
}

TEST_F(StatusTest, DisplayOffAndOnAgain) {
  STATUSLINE(d);
  DIS_PLAY(d, "before", {.fg = 15, .row = 5, .col = 1});
  toggle_display(d);
  EXPECT_EQ(d.s.DISPLAY, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(fp.screen.cell(25, 80).attr, 0x07);
  EXPECT_FALSE(fp.screen.cursor_shown());
  EXPECT_EQ(fp.screen.window_bottom(), 25);

  // The session goes on unseen; the caller still gets it.
  DIS_PLAY(d, "unseen", {.fg = 15, .row = 6, .col = 1});
  CLRSCRN(d, 0);
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(24), "");
  EXPECT_THAT(fp.line.sent, HasText("unseen"));

  toggle_display(d);
  EXPECT_EQ(d.s.DISPLAY, -1);
  EXPECT_EQ(row(25).substr(59, 9), "HOME=Help");
  EXPECT_EQ(fp.screen.cell(24, 1).attr, 0x4E);
  EXPECT_EQ(fp.screen.window_bottom(), 23);
  EXPECT_TRUE(fp.screen.cursor_shown());
  DIS_PLAY(d, "seen", {.fg = 15, .row = 2, .col = 1});
  EXPECT_EQ(row(2), "seen");
}

TEST_F(StatusTest, SavedCellsComeBackExactly) {
  ansi();
  platform::SavedScreen saved{};
  saved.fill(' ' | 0x07 << 8);
  auto cell = [&](int r, int c) -> uint16_t& { return saved[(r - 1) * 80 + (c - 1)]; };
  cell(1, 1) = 'A' | 0x07 << 8;
  cell(2, 5) = '!' | 0x8C << 8;    // blinking light red
  cell(2, 6) = 0xDB | 0xCE << 8;   // blinking yellow on red
  cell(2, 7) = 0x10 | 0x1F << 8;   // a control character's glyph
  cell(23, 80) = 'Z' | 0x1F << 8;  // the last cell of the window
  RESTORESCREEN(d, saved);

  const std::string E = "\x1b";
  EXPECT_THAT(fp.line.sent, HasText(E + "[1;31;40m" + E + "[5;31;40m!"));
  EXPECT_THAT(fp.line.sent, HasText(E + "[1;33;41m" + E + "[5;33;41m\xDB"));
  for (int r = 1; r <= 23; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const platform::Cell& got = fp.screen.cell(r, c);
      ASSERT_EQ(got.ch | got.attr << 8, cell(r, c)) << r << "," << c;
    }
  }
  EXPECT_EQ(row(25).substr(59, 9), "HOME=Help");
}

// Caller and sysop text in the fixture's door, played over a screen whose
// frames are watched: the last frame that still shows the chat is kept.
class ChatFrames : public platform::Renderer {
 public:
  void render(const platform::Screen& screen) override {
    if (screen.row_text(1).starts_with("Sysop CHAT active")) {
      rows.clear();
      for (int r = 1; r <= 25; ++r) rows.push_back(screen.row_text(r));
    }
  }
  void bell() override {}
  std::vector<std::string> rows;
};

// A menu prompt at row 5 with two letters typed when the sysop starts a chat
// or a shell (a plain caller, so that the bytes sent read as text).
class InterruptTest : public StatusTest {
 protected:
  InterruptTest() {
    c.s = d.s;
    c.s.GRAPHICS = 0;
    c.st = d.st;
    fp.line.type_at(milliseconds(0), "ab");
  }
  std::string menu_answer() {
    return IN_PUT(c, {.maxlen = 40,
                      .timeout = 240,
                      .echofg = 15,
                      .prompt = "Your choice: ",
                      .promptfg = 14,
                      .row = 5,
                      .col = 1});
  }
  std::string crow(int r) const {
    std::string text = screen.row_text(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string chat_row(int r) const {
    if (frames.rows.empty()) return "<no chat seen>";
    const std::string& text = frames.rows[r - 1];
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  ChatFrames frames;
  platform::Screen screen{&frames};
  platform::Platform p{fp.clock,  screen,     fp.keyboard, fp.line, fp.shell, fp.env,
                       fp.waiter, fp.p.files, "",          6,       22};
  Door c{p};
};

TEST_F(InterruptTest, ChatOnBothSidesGivesItsMinutesBack) {
  STATUSLINE(c);
  press_at(secs(1), kF10);
  fp.line.type_at(secs(20), "hello sysop\r");
  for (char ch : std::string("hi there\r")) press_at(secs(30), std::string(1, ch));
  press_at(mins(3), " ");  // nobody idles out meanwhile
  fp.line.type_at(mins(5), "x");
  press_at(mins(7) + secs(1), "\x1b");
  fp.line.type_at(mins(7) + secs(2), "\r");  // the continue prompt
  fp.line.type_at(mins(7) + secs(3), "c\r");
  EXPECT_EQ(menu_answer(), "abc");

  // Both sides' lines reached the caller and the sysop, each on its own line.
  EXPECT_THAT(fp.line.sent,
              HasText("Sysop CHAT active at 09:05\r\nhello sysop\r\nhi there\r\n x"));
  EXPECT_THAT(fp.line.sent, HasText("\r\n\r\nSysop CHAT ended at 09:12\r\n"));
  EXPECT_EQ(chat_row(3), "hello sysop");
  EXPECT_EQ(chat_row(4), "hi there");
  EXPECT_EQ(chat_row(5), " x");
  EXPECT_EQ(chat_row(7), "Sysop CHAT ended at 09:12");
  // Seven minutes passed and were given back.
  EXPECT_EQ(c.s.TIME_DEBIT, -7);
  EXPECT_EQ(c.s.TIMELEFT, 60);
  EXPECT_EQ(crow(25).substr(69), "  60 09:12");
  EXPECT_EQ(c.st.CHAT_ACTIVE, 0);
  // The prompt and what had been typed are back where they were.
  EXPECT_EQ(crow(5), "Your choice: abc");
  EXPECT_EQ(crow(1), "");
}

TEST_F(InterruptTest, ChatLongerThanTheTimeLeftDoesNotEndTheSession) {
  c.s.TIME_LIMIT = 5;
  press_at(secs(1), kF10);
  for (int m = 2; m <= 8; m += 2) press_at(mins(m), " ");
  press_at(mins(10) + secs(1), "\x1b");
  fp.line.type_at(mins(10) + secs(2), "\r");
  fp.line.type_at(mins(10) + secs(3), "c\r");
  EXPECT_EQ(menu_answer(), "abc");
  EXPECT_THAT(fp.line.sent, Not(HasText("expired")));
  EXPECT_EQ(c.s.TIME_DEBIT, -10);
  EXPECT_EQ(c.s.TIMELEFT, 5);
}

TEST_F(InterruptTest, ChatWhileTheDisplayWasOff) {
  toggle_display(c);
  press_at(secs(1), kF10);
  fp.line.type_at(secs(20), "hello\r");
  press_at(secs(30), "\x1b");
  fp.line.type_at(secs(31), "\r");
  fp.line.type_at(secs(32), "c\r");
  EXPECT_EQ(menu_answer(), "abc");
  // The chat was shown on the local screen, which is blank again afterwards.
  EXPECT_EQ(chat_row(3), "hello");
  EXPECT_EQ(c.s.DISPLAY, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(crow(r), "") << r;
  EXPECT_EQ(screen.window_bottom(), 25);
}

TEST_F(InterruptTest, ChatEndsWhenTheCallerIsGoneAndTheDoorCarriesOn) {
  c.st.AUTO_RECYCLE = 0;
  press_at(secs(1), kF10);
  fp.line.drop_carrier_at(secs(20));
  menu_answer();
  EXPECT_EQ(c.st.CHAT_ACTIVE, 0);
  EXPECT_EQ(c.st.NOCARRIER, 1);
}

TEST_F(InterruptTest, ShellAndBack) {
  STATUSLINE(c);
  press_at(secs(1), kF5);
  fp.line.type_at(secs(2), "\r");  // the continue prompt
  fp.line.type_at(secs(3), "c\r");
  EXPECT_EQ(menu_answer(), "abc");
  EXPECT_EQ(fp.shell.runs, 1);
  EXPECT_THAT(fp.line.sent, HasText("ab\r\nSysop has exited to DOS ...\r\n\r\n"));
  EXPECT_THAT(fp.line.sent, HasText("\x0c\r\n\r\nI'm back. Thanks for waiting!\r\n"));
  EXPECT_EQ(c.s.TIME_DEBIT, 0);
  EXPECT_EQ(crow(5), "Your choice: abc");
  EXPECT_EQ(crow(25).substr(59, 9), "HOME=Help");
  EXPECT_EQ(screen.window_bottom(), 23);
}

TEST_F(InterruptTest, KeySequencesFromTheCallerAreOrdinaryText) {
  fp.line.type_at(secs(1), std::string("\x1b[15~\x1b[21~\0?\0D\r", 15));
  EXPECT_EQ(menu_answer(), "ab[15~[21~?D");
  EXPECT_EQ(fp.shell.runs, 0);
  EXPECT_TRUE(frames.rows.empty());
  EXPECT_THAT(fp.line.sent, Not(HasText("Sysop")));
}

}  // namespace
}  // namespace dv::door
