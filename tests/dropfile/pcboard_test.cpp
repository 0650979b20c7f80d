/*
 * Checks how a PCBoard node's files are read into a DoorSession and put back, using real files in
 * a scratch directory and a fake platform for clock, screen and environment. Each test places or
 * damages files, calls GETPCBSYS or GETUSERSYS, alters the session as a game would, then calls
 * PUTPCBSYS or PUTUSERSYS and compares bytes with the fixtures. A read has to come before a write,
 * because the writers work from what the reader left in the session. Besides the system file
 * itself, the tests watch the caller's record in USERS and the log CALLER3, which should change
 * only when the session gives cause.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dropfile/dropfiles.h"
#include "platform/errors.h"
#include "tests/dropfile/dropfile_testing.h"

namespace dv::dropfile {
namespace {

using testing::crlf;
using testing::fixture;
using testing::slurp;
using testing::spit;
using testing::TempDir;

// A PCBoard node in a scratch directory: the fixtures' PCBOARD.SYS, users
// file and USERS.SYS, a PCBOARD.DAT naming them, and node 3's caller log
// holding one record already.
struct PcboardTest : ::testing::Test {
  dv::testing::FakePlatform fp;  // 1993-01-15 09:05
  TempDir dir;
  DoorSession s;
  // 62 dashes and CR LF make 64 bytes, the same record size that hangup_log() builds, so appended
  // records line up with this one.
  const std::string old_log = std::string(62, '-') + "\r\n";

  // Some tests call this again by hand between cases to restore files an earlier case changed or
  // deleted. The system files get lower-case names while the tests ask for upper-case ones, so
  // each read also depends on the lookup ignoring case.
  void SetUp() override {
    spit(dir / "pcboard.sys", fixture("PCBOARD.SYS"));
    spit(dir / "USERS", fixture("USERS"));
    spit(dir / "users.sys", fixture("USERS.SYS"));
    spit(dir / "pcboard.dat", pcboard_dat(90));
    spit(dir / "CALLER3", old_log);
    s.PROGNAME = "Deivarra";
  }
  std::string pcboard_dat(size_t lines) {
    std::vector<std::string> l(lines, "x");
    l[28] = dir / "USERS";
    l[29] = dir / "CALLER";
    if (lines > 30) l[30] = dir / "CNAMES";
    if (lines > 40) l[40] = dir / "USERNET";
    if (lines > 89) l[89] = "-1";
    return crlf(l);
  }
  // Uses the fixture's own platform, so messages and waits add up in `fp`; a test that needs a
  // clean screen or clock for each case has to call GETPCBSYS itself.
  void read_pcbsys() {
    s.SYSLOC = dir / "PCBOARD.SYS";
    GETPCBSYS(s, fp.p);
  }
  void read_userssys() {
    s.SYSLOC = dir / "USERS.SYS";
    GETUSERSYS(s, fp.p);
  }
  // The session's part: time used and left, a debit from the sysop.
  void play() {
    // Call this after a read, which sets TIMEUSED from the file (10 in PCBOARD.SYS); the 22 set
    // here is the figure the hang-up record reports.
    s.TIMEUSED = 22;
    s.TIMELEFT = 37;
    s.TIME_DEBIT = 2;
  }
  // The caller-log records a hang-up on node 3 appends.
  std::string hangup_log() {
    // Pads each text with blanks to 62 characters before CR LF. The text must not be longer than
    // that, or the unsigned subtraction wraps round to a huge count. The date and time are those
    // of the fake clock, 22 is the TIMEUSED from play(), and 3 is the node number, which also
    // picks the file CALLER3.
    auto rec = [](std::string t) { return t + std::string(62 - t.size(), ' ') + "\r\n"; };
    return old_log + rec("      Logged off from (Deivarra)") + rec("      Minutes Used: 22") +
           rec("01-15-93 (09:05) (3) JOHN SMITH Off Normally") + std::string(62, '*') + "\r\n";
  }
};

TEST_F(PcboardTest, ReadsPcboardSysDatAndTheCallersRecord) {
  read_pcbsys();
  EXPECT_EQ(s.SYSTEM_FILE, kPcboardSys);
  EXPECT_EQ(s.DISPLAY, -1);
  EXPECT_EQ(s.PRINTER, 0);
  EXPECT_EQ(s.PAGEBELL, -1);
  EXPECT_EQ(s.CALLALARM, 0);
  EXPECT_EQ(s.SYSOPFLAG, "S");
  EXPECT_EQ(s.ECC, 1);
  EXPECT_EQ(s.GRAPHMODE, "N");  // "7" is plain
  EXPECT_EQ(s.MODE, 0);
  EXPECT_EQ(s.CHATSTATUS, "A");
  EXPECT_EQ(s.BAUDOPEN, "38400");
  EXPECT_EQ(s.BAUDCONN, "9600");
  EXPECT_EQ(s.USERNUM, 2);
  EXPECT_EQ(s.SYSOP, 0);
  EXPECT_EQ(s.FIRST, "JOHN");
  EXPECT_EQ(s.PASSWORD, "SECRET");
  // Minutes since midnight: 9 * 60 + 5 = 545, the same moment as LOGONHRS "09:05".
  EXPECT_EQ(s.LOGONMINS, 545);
  EXPECT_EQ(s.TIMEUSED, 10);
  EXPECT_EQ(s.LOGONHRS, "09:05");
  EXPECT_EQ(s.TIMEALWD, 60);
  EXPECT_EQ(s.ALLOWEDBYTES, 65536);
  EXPECT_EQ(s.EXITFROM, "1");
  EXPECT_EQ(s.LANGUAGE, "ENG");
  EXPECT_EQ(s.NAME, "JOHN SMITH");
  EXPECT_EQ(s.TIME_LIMIT, 50);
  EXPECT_EQ(s.NODENUM, 3);
  EXPECT_EQ(s.COMPORT, 2);

  // The path is built beside SYSLOC in upper case, although the file on disk is pcboard.dat.
  EXPECT_EQ(s.PCBDAT, dir / "PCBOARD.DAT");
  EXPECT_EQ(s.USERSLOC, dir / "USERS");
  EXPECT_EQ(s.CALLERSLOC, dir / "CALLER");
  EXPECT_EQ(s.CNAMESLOC, dir / "CNAMES");
  EXPECT_EQ(s.USERNETLOC, dir / "USERNET");
  EXPECT_EQ(s.NETWORK, 1);

  EXPECT_EQ(s.CITY, "SPRINGFIELD, IL");
  EXPECT_EQ(s.WPHONE, "217-555-1212");
  EXPECT_EQ(s.HPHONE, "217-555-3434");
  // The record holds the date as "930110" and the session shows it as month-day-year. LASTSCAN and
  // EXPIRE below keep the year-month-day order.
  EXPECT_EQ(s.LASTON, "01-10-93");
  EXPECT_EQ(s.EXPERT, "Y");
  EXPECT_EQ(s.PROTOCOL, "Z");
  EXPECT_EQ(s.LASTSCAN, "930101");
  EXPECT_EQ(s.LEVEL, 110);
  EXPECT_EQ(s.TIMESON, 42);
  EXPECT_EQ(s.PAGELEN, 23);
  EXPECT_EQ(s.UPLOADS, 5);
  EXPECT_EQ(s.DOWNLOADS, 7);
  // Here the comment keeps its blanks up to 30 characters; the USERS.SYS reader hands over the
  // same text without them.
  EXPECT_EQ(s.USERCOMMENT, "Likes gods" + std::string(20, ' '));
  EXPECT_EQ(s.TIMEELAPSED, 15);
  EXPECT_EQ(s.EXPIRE, "991231");
}

// With no hang-up only PCBOARD.SYS may differ afterwards. USERS is rewritten from unchanged values
// and so has to come out identical, and the log gains no record.
TEST_F(PcboardTest, PcboardSysWriteBackMatchesGoldens) {
  read_pcbsys();
  play();
  PUTPCBSYS(s, fp.p);
  EXPECT_EQ(slurp(dir / "pcboard.sys"), fixture("PCBOARD.OUT"));
  EXPECT_EQ(slurp(dir / "USERS"), fixture("USERS"));
  EXPECT_EQ(slurp(dir / "CALLER3"), old_log);
}

// Boards that write NUL-ended strings leave bytes after the NUL: the text is
// what comes before it, so the caller is the same player as through a
// blank-padded file. The bytes go back untouched.
TEST_F(PcboardTest, PcboardSysTextFieldsEndAtTheirFirstNul) {
  std::string sys = fixture("PCBOARD.SYS");
  const auto field = [&](size_t at, size_t size, const std::string& text) {
    // The NUL is added before the resize, so a text must be shorter than its field to keep it.
    // "2400" and its NUL fill 5 bytes exactly, while "JOHN" in 15 bytes is followed by ten
    // left-over bytes.
    std::string bytes = text + '\0';
    bytes.resize(size, '\xAA');  // left-overs after the NUL
    sys.replace(at, size, bytes);
  };
  field(13, 5, "2400");
  field(18, 5, "2400");
  field(25, 15, "JOHN");
  field(40, 12, "SECRET");
  field(84, 25, "JOHN SMITH");
  spit(dir / "pcboard.sys", sys);
  read_pcbsys();
  EXPECT_EQ(s.BAUDOPEN, "2400");
  EXPECT_EQ(s.BAUDCONN, "2400");
  EXPECT_EQ(s.FIRST, "JOHN");
  EXPECT_EQ(s.PASSWORD, "SECRET");
  EXPECT_EQ(s.NAME, "JOHN SMITH");
  play();
  PUTPCBSYS(s, fp.p);
  const std::string out = slurp(dir / "pcboard.sys");
  // Twelve bytes from 13 take in both rates and the two bytes after them, where the user's record
  // number starts at 23. The next two ranges cover first name with password, then the full name.
  EXPECT_EQ(out.substr(13, 12), sys.substr(13, 12));
  EXPECT_EQ(out.substr(25, 27), sys.substr(25, 27));
  EXPECT_EQ(out.substr(84, 25), sys.substr(84, 25));
}

// The flag has to be set after the read and before the write; it alone makes the difference from
// the golden of the ordinary write-back, and it adds the records to the log.
TEST_F(PcboardTest, PcboardSysHangUpRecordAndCallerLog) {
  read_pcbsys();
  play();
  s.HANGUP = 1;
  PUTPCBSYS(s, fp.p);
  EXPECT_EQ(slurp(dir / "pcboard.sys"), fixture("PCBHANG.OUT"));
  EXPECT_EQ(slurp(dir / "CALLER3"), hangup_log());
}

// Records are 400 bytes long, so user 2 starts at (2 - 1) * 400 = 400, and the offsets below are
// relative to that. Building the expected file from the fixture also proves that the other record
// and the untouched fields stay as they were.
TEST_F(PcboardTest, UsersRecordWrittenInPlaceAndClamped) {
  read_pcbsys();
  s.CITY = "A CITY NAME LONGER THAN ITS FIELD";
  s.LEVEL = 300;
  s.UPLOADS = 40000;
  s.DOWNLOADS = -40000;
  s.LASTON = "02-03-94";
  s.EXPIRE = "950630";
  PUTPCBSYS(s, fp.p);
  std::string want = fixture("USERS");
  want.replace(400 + 25, 24, std::string("A CITY NAME LONGER THAN ITS FIELD").substr(0, 24));
  want.replace(400 + 87, 6, "940203");
  // The level is a single byte, so 300 is held at 255 and does not wrap to 44.
  want[400 + 107] = '\xFF';
  // Two little-endian 16-bit counters: 40000 stops at 32767 (FF 7F) and -40000 at -32768 (00 80).
  // The explicit length keeps the NUL byte in the literal.
  want.replace(400 + 111, 4, "\xFF\x7F\x00\x80", 4);
  want.replace(400 + 185, 6, "950630");
  EXPECT_EQ(slurp(dir / "USERS"), want);
}

// The date of the last call goes back as it came, whole or damaged, call
// after call (a damaged one was once shuffled anew at every call).
TEST_F(PcboardTest, UsersRecordDateWrittenBackAsRead) {
  const struct {
    std::string date, after;
  } cases[] = {
      {"930110", "930110"}, {"17-5  ", "17-5  "}, {"      ", "      "},
      {"9301-5", "9301-5"}, {" 93011", "93011 "},  // the field is read without its blanks
  };
  for (const auto& c : cases) {
    std::string users = fixture("USERS");
    users.replace(400 + 87, 6, c.date);
    spit(dir / "USERS", users);
    for (int call = 1; call <= 3; ++call) {
      // Starting from an empty session forces the date to come from the file the previous pass
      // wrote, so a change that builds up from call to call would show by the third.
      s = DoorSession{};
      read_pcbsys();
      PUTPCBSYS(s, fp.p);
    }
    EXPECT_EQ(slurp(dir / "USERS").substr(400 + 87, 6), c.after) << "'" << c.date << "'";
  }
}

// The rename leaves no PCBOARD.DAT beside PCBOARD.SYS, so the read can succeed only through the
// variable. The name in it is upper case while the file is main.dat.
TEST_F(PcboardTest, PcbdatFromTheEnvironment) {
  std::filesystem::rename(dir / "pcboard.dat", dir / "main.dat");
  fp.env.vars["PCBDAT"] = dir / "MAIN.DAT";
  read_pcbsys();
  EXPECT_EQ(s.PCBDAT, dir / "MAIN.DAT");
  EXPECT_EQ(s.USERSLOC, dir / "USERS");
}

// A failed read ends in one of two ways: a RuntimeError with a number, or a ProgramEnd with exit
// code 0, which the table marks as 0. `message` tells whether the program's end comes with a
// report on the first screen row and a four-second wait.
TEST_F(PcboardTest, DamagedFilesGiveTheirReports) {
  const struct {
    const char* what;
    std::function<void(PcboardTest&)> damage;
    int error;  // run-time error number; 0 for the program's end
    bool message;
  } cases[] = {
      {"short PCBOARD.SYS",
       [](PcboardTest& t) {
         spit(t.dir / "pcboard.sys", fixture("PCBOARD.SYS").substr(0, 100));
       },
       0, true},
      {"empty connect rate",
       [](PcboardTest& t) {
         std::string r = fixture("PCBOARD.SYS");
         // Blanks out the connect rate, the five bytes at 18. The program then ends silently and
         // without a wait.
         r.replace(18, 5, "     ");
         spit(t.dir / "pcboard.sys", r);
       },
       0, false},
      {"PCBOARD.SYS missing",
       [](PcboardTest& t) { std::filesystem::remove(t.dir / "pcboard.sys"); }, 53, false},
      {"PCBOARD.DAT missing",
       [](PcboardTest& t) { std::filesystem::remove(t.dir / "pcboard.dat"); }, 53, false},
      {"users file missing", [](PcboardTest& t) { std::filesystem::remove(t.dir / "USERS"); },
       53, false},
      {"record number past the end",
       [](PcboardTest& t) { spit(t.dir / "USERS", fixture("USERS").substr(0, 700)); }, 62,
       false},
      {"record number 0",
       [](PcboardTest& t) {
         std::string r = fixture("PCBOARD.SYS");
         // Byte 23 is the low byte of the record number, which is 2 in the fixture, so clearing it
         // gives record 0. That is a different error from a record beyond the end: 700 bytes stop
         // inside record 2, which runs from 400 to 799.
         r[23] = 0;
         spit(t.dir / "pcboard.sys", r);
       },
       63, false},
  };
  for (const auto& c : cases) {
    PcboardTest& t = *this;
    // Puts back whatever the previous case removed or cut. The new platform below does the same
    // for the screen and the slept time, which would otherwise carry over.
    t.SetUp();
    t.s = DoorSession{};
    dv::testing::FakePlatform fresh;
    c.damage(t);
    t.s.SYSLOC = t.dir / "PCBOARD.SYS";
    try {
      GETPCBSYS(t.s, fresh.p);
      ADD_FAILURE() << c.what;
    } catch (const platform::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error) << c.what;
      // The same number is expected for each runtime error here, whichever of the files caused it.
      EXPECT_EQ(e.line(), 50) << c.what;
    } catch (const platform::ProgramEnd& e) {
      EXPECT_EQ(c.error, 0) << c.what;
      EXPECT_EQ(e.exit_code, 0) << c.what;
      bool shown = fresh.screen.row_text(1).starts_with("Error reading PCBOARD.SYS");
      EXPECT_EQ(shown, c.message) << c.what;
      EXPECT_EQ(fresh.clock.total_slept(), std::chrono::seconds(c.message ? 4 : 0)) << c.what;
    }
  }
}

// Thirty lines reach just far enough to name the users file and the caller log. The caller's
// record is therefore still found, while the later paths stay empty and the network flag is 0.
TEST_F(PcboardTest, ShortPcboardDatLeavesTheMissingLinesEmpty) {
  spit(dir / "pcboard.dat", pcboard_dat(30));
  read_pcbsys();
  EXPECT_EQ(s.USERSLOC, dir / "USERS");
  EXPECT_EQ(s.CNAMESLOC, "");
  EXPECT_EQ(s.NETWORK, 0);
  EXPECT_EQ(s.CITY, "SPRINGFIELD, IL");
}

// USERS.SYS is read together with the PCBOARD.SYS beside it, so some values could come from either
// file; the checks fix which ones are left out.
TEST_F(PcboardTest, ReadsUsersSys) {
  read_userssys();
  EXPECT_EQ(s.SYSTEM_FILE, kUsersSys);
  EXPECT_EQ(s.PCBDAT, dir / "PCBOARD.DAT");
  EXPECT_EQ(s.BAUDCONN, "9600");
  EXPECT_EQ(s.FIRST, "JOHN");
  EXPECT_EQ(s.TIMEUSED, 0);   // PCBOARD.SYS's minutes used are not taken
  EXPECT_EQ(s.LANGUAGE, "");  // nor its language
  EXPECT_EQ(s.LASTON, "01-10-93");
  EXPECT_EQ(s.LASTSCAN, "930101");
  EXPECT_EQ(s.EXPIRE, "991231");
  EXPECT_EQ(s.PCB_VERSION, 150);
  EXPECT_EQ(s.NAME, "JOHN SMITH");
  EXPECT_EQ(s.CITY, "SPRINGFIELD, IL");
  EXPECT_EQ(s.PASSWORD, "SECRET");
  EXPECT_EQ(s.WPHONE, "217-555-1212");
  EXPECT_EQ(s.LASTTIMEON, "08:00 ");
  EXPECT_EQ(s.EXPERT, "Y");
  EXPECT_EQ(s.LEVEL, 110);
  EXPECT_EQ(s.DAILYDNLDBYTES, 123456);
  EXPECT_EQ(s.USERCOMMENT, "Likes gods");
  EXPECT_EQ(s.TIMEELAPSED, 15);
  EXPECT_EQ(s.EXPIREDLEVEL, 10);
  EXPECT_EQ(s.LASTCONF, 3);
  EXPECT_EQ(s.TOTDNLDBYTES, 7654321);
  EXPECT_EQ(s.TOTUPLDBYTES, 1234567);
  EXPECT_EQ(s.MSGS_READ, 99);
  EXPECT_EQ(s.MSGS_LEFT, 9);
}

TEST_F(PcboardTest, UsersSysWriteBackMatchesGoldens) {
  for (int16_t hangup : {0, 1}) {
    SetUp();
    // Clears the hang-up flag and times of the previous pass. It also clears PROGNAME, which
    // SetUp() had set and the log record prints, so that is set again.
    s = DoorSession{};
    s.PROGNAME = "Deivarra";
    read_userssys();
    play();
    s.HANGUP = hangup;
    PUTUSERSYS(s, fp.p);
    EXPECT_EQ(slurp(dir / "users.sys"), fixture(hangup ? "USERSHANG.OUT" : "USERSSYS.OUT"));
    EXPECT_EQ(slurp(dir / "pcboard.sys"), fixture(hangup ? "PCBHANG.OUT" : "PCBOARD.OUT"));
    EXPECT_EQ(slurp(dir / "USERS"), fixture("USERS"));
    EXPECT_EQ(slurp(dir / "CALLER3"), hangup ? hangup_log() : old_log);
  }
}

// The 32-bit message counters go back as they were read, past 16 bits too.
TEST_F(PcboardTest, UsersSysMessageCountersKeepTheirThirtyTwoBits) {
  std::string users_sys = fixture("USERS.SYS");
  // Both counters are little-endian: 40 9C 00 00 is 0x9C40 = 40000, which a signed 16-bit field
  // would turn into -25536.
  users_sys.replace(250, 8, "\x40\x9c\x00\x00\xa0\x86\x01\x00", 8);  // 40000, 100000
  spit(dir / "users.sys", users_sys);
  read_userssys();
  EXPECT_EQ(s.MSGS_READ, 40000);
  EXPECT_EQ(s.MSGS_LEFT, 100000);
  play();
  PUTUSERSYS(s, fp.p);
  EXPECT_EQ(slurp(dir / "users.sys").substr(250, 8), users_sys.substr(250, 8));
}

// HANGUP alone is not enough for a log entry: with LOCALUSR set the caller log must stay as it
// was.
TEST_F(PcboardTest, UsersSysHangUpOfAConsoleSessionLogsNothing) {
  read_userssys();
  play();
  s.HANGUP = 1;
  s.LOCALUSR = 1;
  s.EXPIRE = "000000";
  PUTUSERSYS(s, fp.p);
  EXPECT_EQ(slurp(dir / "CALLER3"), old_log);
  std::string out = slurp(dir / "users.sys");
  EXPECT_EQ(out.substr(222, 2), std::string("\0\0", 2));  // day number of "000000"
}

// A missing PCBOARD.SYS is reported differently here: GETPCBSYS raises error 53, while GETUSERSYS
// shows the message, waits four seconds and ends the program. A USERS.SYS cut to 200 bytes raises
// error 62 instead.
TEST_F(PcboardTest, UsersSysWithoutItsPcboardSysOrShort) {
  std::filesystem::remove(dir / "pcboard.sys");
  try {
    read_userssys();
    FAIL();
  } catch (const platform::ProgramEnd& e) {
    EXPECT_EQ(e.exit_code, 0);
  }
  EXPECT_TRUE(fp.screen.row_text(1).starts_with("Error reading PCBOARD.SYS"));
  EXPECT_EQ(fp.clock.total_slept(), std::chrono::seconds(4));

  spit(dir / "pcboard.sys", fixture("PCBOARD.SYS"));
  spit(dir / "users.sys", fixture("USERS.SYS").substr(0, 200));
  try {
    read_userssys();
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 62);
  }
}

}  // namespace
}  // namespace dv::dropfile
