#include <gtest/gtest.h>

#include "dropfile/dropfiles.h"
#include "platform/errors.h"
#include "tests/dropfile/dropfile_testing.h"

namespace dv::dropfile {
namespace {

using testing::slurp;

// What a board's DOOR32.SYS must give the session.
struct Board {
  const char* file;  // in tests/fixtures/door32
  int live_socket;   // a descriptor the line reports as a connected socket, or -1
  int16_t COMMTYPE;
  int32_t COMMHANDLE;
  int16_t FOSSIL;
  const char* BAUDCONN;
  int16_t COMPORT;
  int16_t LOCALUSR;
  const char* BBSNAME;
  int16_t USERNUM;
  const char* NAME;
  const char* ALIAS;
  int32_t LEVEL;
  int16_t TIME_LIMIT;
  int16_t MODE;
  int16_t NODENUM;
  int16_t SYSOP;
};
// Failures name the case by its file.
void PrintTo(const Board& c, std::ostream* os) { *os << c.file; }

const Board kBoards[] = {
    // A telnet board handing over its socket, CR LF lines.
    {"SOCKET.SYS", -1, 2, 5, 0, "115200", 1, 0, "Lantern Hollow 2.14", 42, "Mary-Jane Smith",
     "Starweaver", 100, 57, -1, 3, 0},
    // A board running the door on its standard input and output: handle -1,
    // LF-only lines and a twelfth, blank line.
    {"STDIO.SYS", -1, 2, -1, 1, "38400", 1, 0, "Copperline/Linux 0.9", 7, "bob jones iv", "Bob",
     30, 120, -1, 2, 0},
    // The sysop at the console with "unlimited" minutes.
    {"LOCAL.SYS", -1, 0, 0, 0, "LOCAL", 0, 1, "The Quiet Tower", 1, "Joe Sysop", "Joe", 255,
     32767, -1, 1, 1},
    // Comm type 0 written beside a live socket; no real name, a plain-text
    // terminal, a blank twelfth line.
    {"ZEROTYPE.SYS", 7, 2, 7, 0, "57600", 1, 0, "Harbor Light BBS", 1234, "Nightjar",
     "Nightjar", 20, 45, 0, 12, 0},
};

class Door32Test : public ::testing::TestWithParam<Board> {};

TEST_P(Door32Test, ReadsTheBoardsFile) {
  const Board& b = GetParam();
  dv::testing::FakePlatform fp;  // 1993-01-15 09:05
  if (b.live_socket >= 0) fp.line.sockets.insert(b.live_socket);
  DoorSession s;
  s.SYSLOC = std::string(DV_FIXTURES) + "/door32/" + b.file;
  const std::string before = slurp(s.SYSLOC);
  GETDOOR32(s, fp.p);
  EXPECT_EQ(s.SYSTEM_FILE, kDoor32);
  EXPECT_EQ(s.COMMTYPE, b.COMMTYPE);
  EXPECT_EQ(s.COMMHANDLE, b.COMMHANDLE);
  EXPECT_EQ(s.FOSSIL, b.FOSSIL);
  EXPECT_EQ(s.BAUDCONN, b.BAUDCONN);
  EXPECT_EQ(s.BAUDOPEN, b.BAUDCONN);
  EXPECT_EQ(s.COMPORT, b.COMPORT);
  EXPECT_EQ(s.LOCALUSR, b.LOCALUSR);
  EXPECT_EQ(s.BBSNAME, b.BBSNAME);
  EXPECT_EQ(s.USERNUM, b.USERNUM);
  EXPECT_EQ(s.NAME, b.NAME);
  EXPECT_EQ(s.ALIAS, b.ALIAS);
  EXPECT_EQ(s.LEVEL, b.LEVEL);
  EXPECT_EQ(s.TIME_LIMIT, b.TIME_LIMIT);
  EXPECT_EQ(s.MODE, b.MODE);
  EXPECT_EQ(s.NODENUM, b.NODENUM);
  EXPECT_EQ(s.SYSOP, b.SYSOP);
  EXPECT_EQ(s.DISPLAY, -1);
  EXPECT_EQ(s.LOGONHRS, "09:05");
  EXPECT_EQ(s.LOGONMINS, 545);
  EXPECT_EQ(s.TIMESON, 1);
  EXPECT_EQ(slurp(s.SYSLOC), before);  // only read
}

INSTANTIATE_TEST_SUITE_P(FourBoards, Door32Test, ::testing::ValuesIn(kBoards),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           return n.substr(0, n.find('.'));
                         });

TEST(Door32, ShortAndOddFiles) {
  dv::testing::FakePlatform fp;
  testing::TempDir dir;
  struct Case {
    const char* contents;
    int16_t COMMTYPE;
    int16_t LOCALUSR;
    int16_t TIME_LIMIT;
    int16_t NODENUM;
  };
  const Case cases[] = {
      {"2\r\n9\r\n", 2, 0, 0, 1},            // cut short after the handle
      {"", 0, 1, 0, 1},                      // empty: a console caller
      {"7\r\n3\r\n0\r\nX\r\n", 0, 1, 0, 1},  // an unknown comm type is the console
      {"1\r\n4\r\n19200\r\n\r\n\r\nAl\r\nAl\r\n5\r\n-20\r\n1\r\n0\r\n", 1, 0, -20, 1},
  };
  for (const Case& c : cases) {
    testing::spit(dir / "door32.sys", c.contents);
    DoorSession s;
    s.SYSLOC = dir / "DOOR32.SYS";  // found whatever its letter case
    GETDOOR32(s, fp.p);
    EXPECT_EQ(s.COMMTYPE, c.COMMTYPE) << c.contents;
    EXPECT_EQ(s.LOCALUSR, c.LOCALUSR) << c.contents;
    EXPECT_EQ(s.TIME_LIMIT, c.TIME_LIMIT) << c.contents;
    EXPECT_EQ(s.NODENUM, c.NODENUM) << c.contents;
  }
}

TEST(Door32, MissingFileIsReportedWithItsCallerNumber) {
  dv::testing::FakePlatform fp;
  DoorSession s;
  s.SYSLOC = "/nonexistent/DOOR32.SYS";
  try {
    GETDOOR32(s, fp.p);
    FAIL() << "no error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.line(), 32);
  }
}

}  // namespace
}  // namespace dv::dropfile
