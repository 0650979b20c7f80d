#include <gtest/gtest.h>

#include "dropfile/dropfiles.h"
#include "platform/errors.h"
#include "tests/dropfile/dropfile_testing.h"

namespace dv::dropfile {
namespace {

using testing::crlf;
using testing::fixture;
using testing::lines_of;
using testing::slurp;
using testing::spit;
using testing::TempDir;

struct DoorSysTest : ::testing::Test {
  dv::testing::FakePlatform fp;  // 1993-01-15 09:05
  TempDir dir;
  DoorSession s;

  // Reads `contents` as the board's door.sys through the upper-case path.
  void read(const std::string& contents) {
    spit(dir / "door.sys", contents);
    s.SYSLOC = dir / "DOOR.SYS";
    GETDOORSYS(s, fp.p);
  }
  std::vector<std::string> written() {
    PUTDOORSYS(s, fp.p);
    return lines_of(slurp(dir / "door.sys"));
  }
  static std::vector<std::string> fixture_lines() { return lines_of(fixture("DOOR.SYS")); }
};

TEST_F(DoorSysTest, ReadsEveryLine) {
  read(fixture("DOOR.SYS"));
  EXPECT_EQ(s.SYSTEM_FILE, kDoorSys);
  EXPECT_EQ(s.PORTNAME, "COM2:");
  EXPECT_EQ(s.COMPORT, 2);
  EXPECT_EQ(s.BAUDCONN, "19200");
  EXPECT_EQ(s.PARITY, 8);
  EXPECT_EQ(s.NODENUM, 3);
  EXPECT_EQ(s.BAUDOPEN, "38400");
  EXPECT_EQ(s.DISPLAY, -1);
  EXPECT_EQ(s.PRINTER, 0);
  EXPECT_EQ(s.PAGEBELL, -1);
  EXPECT_EQ(s.CALLALARM, 0);
  EXPECT_EQ(s.NAME, "JOHN O'BRIEN");
  EXPECT_EQ(s.LEVEL, 110);
  EXPECT_EQ(s.TIMESON, 42);
  EXPECT_EQ(s.LASTON, "01-15-93");
  EXPECT_EQ(s.SECSLEFT, "5400");
  EXPECT_EQ(s.TIME_LIMIT, 90);
  EXPECT_EQ(s.MODE, -1);
  EXPECT_EQ(s.PAGELEN, 24);
  EXPECT_EQ(s.USERNUM, 17);
  EXPECT_EQ(s.SYSOP, 0);
  EXPECT_EQ(s.DAILY_BYTES_ALWD, 2048);
  EXPECT_EQ(s.PATHGEN, "C:\\BBS\\GEN");
  EXPECT_EQ(s.ALIAS, "Jonno");
  EXPECT_EQ(s.ECC, 1);
  EXPECT_EQ(s.NETWORK, 1);
  EXPECT_EQ(s.BBSCOLOR, 7);
  EXPECT_EQ(s.LOGONHRS, "08:45");
  // Minutes since midnight: 8 * 60 + 45.
  EXPECT_EQ(s.LOGONMINS, 525);
  EXPECT_EQ(s.MSGS_LEFT, 9);
}

TEST_F(DoorSysTest, LongFormRoundTripMatchesGolden) {
  read(fixture("DOOR.SYS"));
  // Differs from the 90 minutes that were read, so the golden file shows that the remaining time
  // is written and not the limit.
  s.TIMELEFT = 37;
  PUTDOORSYS(s, fp.p);
  EXPECT_EQ(slurp(dir / "door.sys"), fixture("DOOR.OUT"));
}

// Without both paths only lines 1 to 32 are the door's to write; the lines
// after them go back as the board wrote them, however many there are.
TEST_F(DoorSysTest, ShortFormWhenEitherPathIsEmpty) {
  for (int line : {33, 34}) {
    auto in = fixture_lines();
    in[line - 1] = "";
    in[44] = "  09:00  ";  // kept as read, blanks included
    in.insert(in.end(), {"  board line 53", "", "; board line 55"});
    read(crlf(in));
    // One path is blank, so the two joined together must equal the other one alone.
    EXPECT_EQ(s.PATHMAIN + s.PATHGEN, line == 33 ? "C:\\BBS\\GEN" : "C:\\BBS");
    s.TIMELEFT = 90;
    s.LOGONHRS = "10:00";  // the door's own values past line 32 are not written
    auto out = written();
    ASSERT_EQ(out.size(), 55u) << line;
    in[16] = "01-15-93";
    in[18] = "90";
    EXPECT_EQ(out, in) << line;
  }
}

// The hour is turned to the 24-hour clock before the minutes are counted: 4:59 pm is 16 * 60 + 59
// = 1019, 12:05 am is hour 0 and gives 5, and 12:30 pm stays at hour 12 and gives 750. Letter case
// and the blank before am or pm make no difference.
TEST_F(DoorSysTest, TwelveHourLogonTime) {
  const struct {
    const char* line44;
    const char* logonhrs;
    int16_t logonmins;
  } cases[] = {
      {"4:59 pm", "16:59", 1019}, {"4:59PM", "16:59", 1019},  {"04:59 Am", "04:59", 299},
      {"12:05 am", "00:05", 5},   {"12:30 pm", "12:30", 750}, {"11:59 PM", "23:59", 1439},
      {"16:59", "16:59", 1019},  // the 24-hour clock as before
  };
  for (const auto& c : cases) {
    auto in = fixture_lines();
    in[43] = c.line44;
    read(crlf(in));
    EXPECT_EQ(s.LOGONHRS, c.logonhrs) << c.line44;
    EXPECT_EQ(s.LOGONMINS, c.logonmins) << c.line44;
    s.TIMELEFT = 37;
    EXPECT_EQ(written()[43], c.line44);  // written back as the board wrote it
  }
}

TEST_F(DoorSysTest, ShortFileReadsWholeAndWritesShortForm) {
  auto in = fixture_lines();
  in.resize(31);
  read(crlf(in));
  EXPECT_EQ(s.BIRTHDATE, "");
  s.TIMELEFT = 90;
  auto out = written();
  ASSERT_EQ(out.size(), 32u);
  EXPECT_EQ(out[31], "");
  EXPECT_EQ(out[30], "2048");
  EXPECT_EQ(s.LOGONHRS, "09:05");  // no line 44: the time the door started
}

TEST_F(DoorSysTest, ConsolePortIsLocalWhateverTheRate) {
  auto in = fixture_lines();
  in[0] = "COM0:";
  read(crlf(in));
  EXPECT_EQ(s.COMPORT, 0);
  EXPECT_EQ(s.LOCALUSR, 1);
  EXPECT_EQ(s.BAUDCONN, "LOCAL");
  auto out = written();
  EXPECT_EQ(out[0], "COM0:");
  // The connect rate in the session is now LOCAL, but the board's own rate text has to survive the
  // write.
  EXPECT_EQ(out[1], "19200");
}

TEST_F(DoorSysTest, UserRecordOneIsTheSysop) {
  auto in = fixture_lines();
  in[25] = "1";
  read(crlf(in));
  EXPECT_EQ(s.SYSOP, 1);
}

TEST_F(DoorSysTest, EmptyLogonLineTakesTheStartTime) {
  auto in = fixture_lines();
  in[43] = "";
  read(crlf(in));
  EXPECT_EQ(s.LOGONHRS, "09:05");
  EXPECT_EQ(s.LOGONMINS, 545);
  EXPECT_EQ(written()[43], "09:05");
}

TEST_F(DoorSysTest, UnixLineEndsReadAsLines) {
  std::string lf;
  for (const auto& l : fixture_lines()) lf += l + "\n";
  read(lf);
  EXPECT_EQ(s.NAME, "JOHN O'BRIEN");
  EXPECT_EQ(s.MSGS_LEFT, 9);
  s.TIMELEFT = 37;
  PUTDOORSYS(s, fp.p);
  EXPECT_EQ(slurp(dir / "door.sys"), fixture("DOOR.OUT"));
}

TEST_F(DoorSysTest, DamagedFilesReadWithoutFault) {
  const std::string huge(100000, 'Y');
  const std::string damaged[] = {
      std::string("COM1:\0\0\r\n\0\0\0", 11),
      huge,
      huge + "\r" + huge + "\n" + huge,
      "\r",
      "\n\n\n",
      "",
  };
  for (const auto& text : damaged) {
    DoorSession fresh;
    // The fixture's session lives through the whole loop, so without this reset a short file could
    // seem to pass on values left by the one before it.
    s = fresh;
    read(text);
    s.TIMELEFT = 5;
    auto out = written();
    EXPECT_GE(out.size(), 32u);
    EXPECT_EQ(out[18], "5");
  }
}

TEST_F(DoorSysTest, MissingFileIsError53FromCaller30) {
  s.SYSLOC = dir / "DOOR.SYS";
  try {
    GETDOORSYS(s, fp.p);
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.line(), 30);
  }
  // The session is marked as door.sys even though the read failed, so the mark must be set before
  // the error is raised.
  EXPECT_EQ(s.SYSTEM_FILE, kDoorSys);
}

}  // namespace
}  // namespace dv::dropfile
