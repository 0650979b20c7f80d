/*
 * Checks how a door session ends: the goodbye, the hang-up, the write-back of the drop file, error
 * reports and carrier loss, and also the time accounting across midnight. The Exit fixture joins a
 * fake platform with real files in a temporary directory. A test sets fields of d, runs an ending
 * through exit_code, which yields the program's exit code, and then compares the bytes sent, the
 * screen rows, the time slept, the diagnostics and LINTEL.ERR. The state in d and in the fakes
 * outlives an ending, so a test that runs several endings resets what the next one depends on.
 */
#include "door/exit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "door/clock.h"
#include "door/error_log.h"
#include "door/input.h"
#include "door/output.h"
#include "door/watchdog.h"
#include "platform/errors.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/fakes.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::door {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

using dv::testing::visible;
const std::string E = "\x1b";
const std::string R = E + "[0m";

TEST(ErrorLog, RecordsToTheByte) {
  const platform::DateTime t{1993, 1, 15, 9, 5, 7, 0};
  EXPECT_EQ(error_record(53, 20, t),
            "Lintel: ERROR #  53  in Line 20  ON 01-15-1993 AT 09:05:07\r\n");
  EXPECT_EQ(error_record(62, 0, t),
            "Lintel: ERROR #  62  in Line 0  ON 01-15-1993 AT 09:05:07\r\n");
  EXPECT_EQ(error_record(5, -1, t),
            "Lintel: ERROR #  5  in Line-1  ON 01-15-1993 AT 09:05:07\r\n");
  // An error the session survived has its own wording, "AT LINE" instead of "in Line", so the two
  // kinds of record can be told apart in the log.
  EXPECT_EQ(resumed_error_record(62, 40, t),
            "Lintel: ERROR #  62  AT LINE  40  ON 01-15-1993 AT 09:05:07\r\n");
  EXPECT_EQ(platform::error_text(53), "File not found");
  EXPECT_EQ(platform::error_text(76), "Path not found");
  // A number without an entry in the table still gets a text instead of an empty one.
  EXPECT_EQ(platform::error_text(8), "Undefined error");
}

// A session of a remote ANSI caller on an open line, ready to end.
class Exit : public ::testing::Test {
 protected:
  Exit() {
    connect(d, {.ansi = true});
    d.s.PROGNAME = "Deivarra";
    // The blanks around the name are deliberate: the goodbye has to trim them, or its centring
    // would be off by one.
    d.s.BBSSYS = " Night Owl ";
    d.s.FIRST = "Bob";
    d.s.SYSTEM_FILE = 5;  // a format whose file is left as the BBS wrote it
  }
  // The order of these members matters: game needs the path of dir, fp takes the address of game,
  // and d is built on fp.p. They are destroyed in reverse, so d goes first and the directory last.
  dv::testing::TempDir dir;
  platform::posix::PosixFiles game{dir.path()};  // the game directory's
  dv::testing::FakePlatform fp{&game};
  Door d{fp.p};
};

// The columns come from centring on 80: "Thank you for using Deivarra" has 28 characters, so it
// starts at (80 - 28) / 2 = 26. "Please wait while Night Owl reloads." has 36 and starts at 22,
// and the final blank goes to 22 + 36 = 58, right behind it.
TEST_F(Exit, GoodbyeCentredForAnsiCallers) {
  EXPECT_EQ(exit_code([&] { EXIT_DOOR(d, "y"); }), 0);
  EXPECT_EQ(
      visible(fp.line.sent),
      visible("\r\n" + E + "[2;26f" + E + "[1;33;40mThank you for using " + R + E +
              "[1;31;40mDeivarra" + R + E + "[1;33;40m" + R + "\r\n" + "\r\n" + E + "[4;22f" +
              E + "[1;36;40mPlease wait while " + R + E + "[1;35;40mNight Owl" + R + E +
              "[1;36;40m reloads." + R + E + "[4;58f" + E + "[1;36;40m " + R + "\r\n"));
  EXPECT_FALSE(fp.line.is_open());
  EXPECT_FALSE(dir.has("LINTEL.ERR"));
}

// The two names are chosen so that one half rounds down and the other up. Cutting off the fraction
// would fail the second line with 21 blanks, and rounding halves up would fail the first with 27.
TEST_F(Exit, GoodbyePaddedForPlainCallersHalvesToEven) {
  d.s.GRAPHICS = 0;
  d.s.PROGNAME = "Deivarr";   // 27 characters to centre: 26.5 blanks, 26
  d.s.BBSSYS = "Night Owls";  // 37 characters to centre: 21.5 blanks, 22
  exit_code([&] { EXIT_DOOR(d, "Y"); });
  EXPECT_EQ(fp.line.sent, "\r\n" + std::string(26, ' ') +
                              "Thank you for using Deivarr\r\n\r\n" + std::string(22, ' ') +
                              "Please wait while Night Owls reloads. \r\n");
}

TEST_F(Exit, ForcedEndIsSilent) {
  d.s.SYSTEM_FILE = 9;
  EXPECT_EQ(exit_code([&] { EXIT_DOOR(d, "N"); }), 0);
  EXPECT_EQ(fp.line.sent, "");
  EXPECT_FALSE(fp.line.is_open());
  // No time slept also shows that the write-back put up no error notice, since that notice pauses
  // even in a forced end.
  EXPECT_EQ(fp.clock.total_slept().count(), 0);
}

TEST_F(Exit, HangUpLogsTheCallerOff) {
  d.s.TIMEUSED = 15;
  EXPECT_EQ(exit_code([&] { EXIT_DOOR(d, "G"); }), 62);
  EXPECT_EQ(d.s.HANGUP, 1);
  const std::string& sent = fp.line.sent;
  EXPECT_THAT(sent, HasText("Minutes Used: 15" + R + "\r\n")) << visible(sent);
  EXPECT_THAT(sent, HasText("Thanks for calling, Bob!" + R + "\r\n"));
  // The modem command must be the very last thing sent, after the farewell texts; with its line
  // end it is six characters long.
  EXPECT_EQ(sent.substr(sent.size() - 6), "ATH1\r\n");
  EXPECT_EQ(fp.line.dtr_log_, "01");
  // Four pauses of 1977 ms each, 7908 ms in all.
  EXPECT_EQ(fp.clock.total_slept().count(), 4 * 1977);
}

// The WildCat! formats tell their board with exit code 1 that the door ended
// the call; the others with 62. The drop file is written back first, USERINFO.DAT
// with its log-off line "Y".
TEST_F(Exit, HangUpExitCodeByFormat) {
  const struct {
    int16_t format;
    const char* file;
    int code;
  } cases[] = {{dropfile::kCallinfo, "CALLINFO.BBS", 1},
               {dropfile::kUserinfo, "USERINFO.DAT", 1},
               {dropfile::kTribbs, "TRIBBS.SYS", 62}};
  for (const auto& c : cases) {
    d.s.SYSTEM_FILE = c.format;
    d.s.SYSLOC = c.file;
    // The round before left HANGUP at 1, and the log-off text may be set as well; both are cleared
    // so that each format starts from a session that has not hung up.
    d.s.HANGUP = 0;
    d.s.DOOR_LOGOFF.clear();
    // The file has to exist, because the write-back does not create a missing one. It starts
    // empty, so any content found afterwards was written by the exit.
    dir.put(c.file, "");  // the board's
    EXPECT_EQ(exit_code([&] { EXIT_DOOR(d, "G"); }), c.code) << c.file;
    EXPECT_NE(dir.get(c.file), "") << c.file;
  }
  // The line ends on both sides make sure that "Y" is a whole line and not part of another field.
  EXPECT_THAT(dir.get("USERINFO.DAT"), HasText("\r\nY\r\n"));
}

// Format 0 has no writer. The exit shows a notice on row 20 from column 20 (index 19 of the row
// text), pauses, and still ends with code 0 and without a log record.
TEST_F(Exit, UnknownFormatShowsTheWriteErrorAndCarriesOn) {
  d.s.SYSTEM_FILE = 0;
  EXPECT_EQ(exit_code([&] { EXIT_DOOR(d, "N"); }), 0);
  EXPECT_EQ(fp.screen.row_text(20).substr(19, 27), "Error writing System File!!");
  EXPECT_EQ(fp.screen.cell(8, 20).attr, 207);
  EXPECT_EQ(fp.clock.total_slept().count(), 3955);
  EXPECT_FALSE(dir.has("LINTEL.ERR"));
}

// A drop file the board removed meanwhile is not made again: the write-back
// ends in the error report.
TEST_F(Exit, WriterFailureEndsInTheErrorReport) {
  d.s.SYSTEM_FILE = 3;
  // Two ways for the file to be missing: its directory does not exist, or the directory exists
  // without the file. Both have to end in error 53 with the same system reason.
  for (const std::string path : {"/nonexistent/dir/DOOR.SYS", "DOOR.SYS"}) {
    SCOPED_TRACE(path);
    d.s.SYSLOC = path;
    fp.diagnostics.lines.clear();
    exit_code([&] { EXIT_DOOR(d, "N"); });
    // A search with rfind from position 0 can match only at the very start, so this tests the
    // prefix of the log.
    EXPECT_EQ(dir.get("LINTEL.ERR").rfind("Lintel: ERROR # ", 0), 0u);
    EXPECT_EQ(fp.diagnostics.lines,
              std::vector<std::string>{"error 53 (File not found) in section 0: " + path +
                                       ": No such file or directory"});
    EXPECT_FALSE(dir.has("DOOR.SYS"));
  }
}

// Every error report tells the sysop too: the error, its section, the file
// it concerns and the system's reason, as far as each is known.
TEST_F(Exit, ErrorReportsGiveTheSysopADiagnosticLine) {
  // Three degrees of detail: a bare error number, an error with its file and errno, and an error
  // with a file but no errno. The diagnostic line leaves out what is not known, and its section is
  // the number handed to ERRORS.
  exit_code([&] { ERRORS(d, platform::Error::kSubscriptOutOfRange, 4200); });
  exit_code([&] { ERRORS(d, platform::RuntimeError(platform::Error::kDiskFull, 0, "USERS.DAT", ENOSPC), 10000); });
  exit_code([&] { ERRORS(d, platform::RuntimeError(platform::Error::kInputPastEnd, 0, "MIRACLE.DAT"), 20); });
  EXPECT_EQ(fp.diagnostics.lines,
            (std::vector<std::string>{
                "error 9 (Subscript out of range) in section 4200",
                "error 61 (Disk Full) in section 10000: USERS.DAT: No space left on device",
                "error 62 (Input Past End) in section 20: MIRACLE.DAT"}));
  // LINTEL.ERR keeps its own records, nothing more.
  EXPECT_EQ(dir.get("LINTEL.ERR"),
            "Lintel: ERROR #  9  in Line 4200  ON 01-15-1993 AT 09:05:01\r\n"
            "Lintel: ERROR #  61  in Line 10000  ON 01-15-1993 AT 09:05:03\r\n"
            "Lintel: ERROR #  62  in Line 20  ON 01-15-1993 AT 09:05:05\r\n");
}

TEST_F(Exit, AnUnwritableErrorLogGivesTheSysopItsRecord) {
  std::filesystem::create_directory(dir.path() / "LINTEL.ERR");  // no file can be made there
  exit_code([&] { ERRORS(d, platform::Error::kFileNotFound, 20); });
  // Set by hand as if the session had survived an error; EXIT_DOOR reads these fields and reports
  // the error when the session ends.
  d.st.error_resumed = true;
  d.st.resumed_errnum = 75;
  d.st.resumed_line = 142;
  d.st.resumed_file = "MESSAGES.DAT";
  d.st.resumed_system_error = EACCES;
  exit_code([&] { EXIT_DOOR(d, "N"); });
  // Each failed record takes two lines: first the error itself, then the reason the log could not
  // be written together with the record, without its line end. Both stamps show second 01 because
  // the forced end adds no pause.
  EXPECT_EQ(fp.diagnostics.lines,
            (std::vector<std::string>{
                "error 53 (File not found) in section 20",
                "cannot write LINTEL.ERR: Is a directory; the record: "
                "Lintel: ERROR #  53  in Line 20  ON 01-15-1993 AT 09:05:01",
                "error 75 (Path/File access error) in section 142: MESSAGES.DAT: "
                "Permission denied; the session went on",
                "cannot write LINTEL.ERR: Is a directory; the record: "
                "Lintel: ERROR #  75  AT LINE  142  ON 01-15-1993 AT 09:05:01"}));
}

TEST_F(Exit, CarrierLossTellsTheSysop) {
  d.s.NODENUM = 3;
  // With 0 an input that loses the carrier goes on as a local session, so 1 is set here to have
  // the loss end it.
  d.st.AUTO_RECYCLE = 1;
  exit_code([&] { CARRIER(d); });
  EXPECT_EQ(fp.diagnostics.lines,
            std::vector<std::string>{
                "carrier lost on node 3: the session ends unsaved; the drop file is written "
                "back"});
}

// A send that finds the line gone only raises the carrier-loss event: the
// session goes on to the next statement boundary without sending, pausing
// or starting anything, and ends there the carrier's way.
TEST_F(Exit, ALineFoundGoneBySendingEndsTheSessionAtTheNextBoundary) {
  // The length is given because the first character is NUL; built from the pointer alone, the
  // string would be empty.
  const std::string kF5("\0?", 2);
  const struct {
    const char* name;
    const char* lost_at;  // the text whose sending finds the line gone
    std::function<void()> flow;
  } cases[] = {
      {"the next input", "gone",
       [&] {
         // This send loses the line, so the pause after it must take no time and the input is the
         // boundary where the session ends.
         DIS_PLAY(d, "gone", {});
         DE_LAY(d, 3);
         IN_PUT(d, {.maxlen = 10, .prompt = "Name? "});
       }},
      {"the line end of an answer: the answer goes nowhere", "\r\n",
       [&] {
         // The echo of "a" still gets through; the line end that follows the answer is what finds
         // the line gone.
         fp.line.type("a\r");
         IN_PUT(d, {.maxlen = 10, .prompt = "Name? "});
       }},
      {"the sysop's shell", "Sysop has exited",
       [&] {
         fp.keyboard.press(kF5);
         IN_PUT(d, {.maxlen = 10, .prompt = "Name? "});
       }},
      {"the keyboard timeout", "Keyboard timeout",
       [&] {
         // TIMEX counts seconds since midnight, so this puts the last key press 241 seconds back,
         // long enough for KEYTIMER to send its timeout text.
         int32_t lastkey = TIMEX(d) - 241;
         KEYTIMER(d, lastkey);
       }},
      {"the goodbye", "Thank you for using", [&] { EXIT_DOOR(d, "Y"); }},
      {"before an error report", "gone",
       [&] {
         // The loss comes before the error, so the carrier's ending wins: exit code 0 and no
         // record in LINTEL.ERR.
         DIS_PLAY(d, "gone", {});
         ERRORS(d, platform::Error::kFileNotFound, 20);
       }},
  };
  d.s.NODENUM = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t status = 0;
    fp.line.open(1, 0, false, status);  // the exit closed it
    d.s.LOCALUSR = 0;
    d.st.carrier_event_armed = true;
    fp.line.sent.clear();
    fp.diagnostics.lines.clear();
    // A drop time that is never reached leaves the send below as the one cause of the loss.
    fp.line.drop_carrier_at(std::chrono::milliseconds::max());
    fp.line.drop_carrier_on_send(c.lost_at);
    // The total runs on through all the cases, so each compares with its own starting value.
    const auto slept = fp.clock.total_slept();

    EXPECT_EQ(exit_code(c.flow), 0);
    EXPECT_THAT(fp.line.sent, Not(HasText(c.lost_at))) << visible(fp.line.sent);
    EXPECT_EQ(fp.clock.total_slept(), slept);
    EXPECT_EQ(fp.shell.runs, 0);
    EXPECT_EQ(fp.screen.row_text(10).substr(19, 33), "Carrier lost ... Loading  Night O");
    EXPECT_EQ(fp.diagnostics.lines,
              std::vector<std::string>{
                  "carrier lost on node 3: the session ends unsaved; the drop file is written "
                  "back"});
    EXPECT_FALSE(dir.has("LINTEL.ERR"));
    // The ending has to use up the event; left raised, it would end the next case at its first
    // boundary.
    EXPECT_FALSE(d.st.carrier_event_raised);
  }
}

TEST_F(Exit, LocalSessionReturnsToDosWithoutTheDropFile) {
  fp.p.command_tail = "LOCAL";
  d.s.LOCALUSR = 1;
  d.s.SYSTEM_FILE = 3;  // would fail if it were written
  fp.screen.set_window(1, 23);
  EXPECT_EQ(exit_code([&] { EXIT_DOOR(d, "Y"); }), 0);
  EXPECT_EQ(fp.line.sent, "");
  // The message ends its line, so it stands one row above the cursor, wherever the window has
  // scrolled to.
  EXPECT_EQ(fp.screen.row_text(fp.screen.cursor_row() - 1).substr(0, 20),
            "Returning you to DOS");
  EXPECT_FALSE(dir.has("LINTEL.ERR"));
}

TEST_F(Exit, ResumedErrorIsLoggedAtTheEnd) {
  d.st.error_resumed = true;
  d.st.resumed_errnum = 62;
  d.st.resumed_line = 40;
  exit_code([&] { EXIT_DOOR(d, "N"); });
  EXPECT_EQ(dir.get("LINTEL.ERR"),
            "Lintel: ERROR #  62  AT LINE  40  ON 01-15-1993 AT 09:05:00\r\n");
}

TEST_F(Exit, ErrorReportShowsLogsAndEnds) {
  // The value set here becomes the exit code of the error report below.
  SETERROR(d, 3);
  EXPECT_EQ(exit_code([&] { ERRORS(d, platform::Error::kFileNotFound, 20); }), 3);
  EXPECT_EQ(fp.screen.row_text(20).substr(19, 31), "File not found  Aborting.......");
  EXPECT_EQ(fp.screen.cell(20, 20).attr, 0x8C);
  // The second part starts at column 36: 20 + 14 characters of "File not found" + 2 blanks. It has
  // an attribute of its own.
  EXPECT_EQ(fp.screen.cell(20, 36).attr, 0x0F);
  EXPECT_EQ(fp.line.sent, "");
  EXPECT_EQ(dir.get("LINTEL.ERR"),
            "Lintel: ERROR #  53  in Line 20  ON 01-15-1993 AT 09:05:01\r\n");

  fp.keyboard.press_at(fp.clock.monotonic() + std::chrono::milliseconds(300), "x");
  auto before = fp.clock.total_slept();
  const auto no_text = static_cast<platform::Error>(8);  // a number the table has no text for
  exit_code([&] { ERRORS(d, no_text, 0); });
  EXPECT_LT((fp.clock.total_slept() - before).count(), 400);  // a key ends the wait
  EXPECT_EQ(fp.screen.row_text(20).substr(19, 15), "Undefined error");
  const std::string log = dir.get("LINTEL.ERR");
  // The line end in front shows that the second record was appended after the first and did not
  // replace it.
  EXPECT_THAT(log, HasText("\r\nLintel: ERROR #  8  in Line 0  ON ")) << log;
}

// The first part starts at minute 1430 (23:50) and ends at 00:05. Minute 5 lies before the start,
// so a day is added: 5 + 1440 = 1445. That gives 1445 - 1430 = 15 minutes in the door, 30 - 15 =
// 15 left and 1445 - 1425 = 20 since the logon.
TEST(TimeAccounting, AcrossMidnight) {
  dv::testing::FakePlatform fp;
  Door d{fp.p};
  fp.clock.set({1993, 1, 15, 23, 50, 0, 0});
  d.st.DOOR_START_MIN = 23 * 60 + 50;
  d.s.TIME_LIMIT = 30;
  d.s.LOGONMINS = 23 * 60 + 45;
  fp.clock.advance(std::chrono::minutes(15));
  time_accounting(d);
  EXPECT_EQ(d.s.TIMENOW, 1445);
  EXPECT_EQ(d.st.DOOR_MINS, 15);
  EXPECT_EQ(d.s.TIMELEFT, 15);
  EXPECT_EQ(d.s.TIMEUSED, 20);

  // Now the start lies before minute 5, so TIMENOW stays 5 and only the logon needs the extra day:
  // 5 - 1425 + 1440 = 20.
  d.st.DOOR_START_MIN = 1;  // started after midnight, logged on before it
  d.s.TIME_DEBIT = 20;
  d.s.TIMEADJUST = 8;
  time_accounting(d);
  EXPECT_EQ(d.s.TIMENOW, 5);
  EXPECT_EQ(d.s.TIMEUSED, 20);
  EXPECT_EQ(d.s.TIMELEFT, 0);  // 30 - 20 - 4 - 8 is below 1
  EXPECT_EQ(TIMEX(d), 5 * 60);
}

}  // namespace
}  // namespace dv::door
