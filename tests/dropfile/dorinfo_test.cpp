#include <gtest/gtest.h>

#include "dropfile/dropfiles.h"
#include "platform/basic.h"
#include "tests/dropfile/dropfile_testing.h"

namespace dv::dropfile {
namespace {

using testing::crlf;
using testing::fixture;
using testing::lines_of;
using testing::slurp;
using testing::spit;
using testing::TempDir;

struct DorinfoTest : ::testing::Test {
  dv::testing::FakePlatform fp;  // 1993-01-15 09:05
  TempDir dir;
  DoorSession s;

  void read(const std::string& name, const std::string& contents) {
    spit(dir / platform::lower(name), contents);
    // Loops call this once per case, so the session starts afresh each time and no value carries
    // over.
    s = DoorSession{};
    s.SYSLOC = dir / name;
    GETDORINFO(s, fp.p);
  }
  // `name` must be the one given to read(), because the write goes to the path held in the
  // session.
  std::vector<std::string> written(const std::string& name) {
    PUTDORINFO(s, fp.p);
    return lines_of(slurp(dir / platform::lower(name)));
  }
  static std::vector<std::string> fixture_lines() { return lines_of(fixture("DORINFO2.DEF")); }
};

TEST_F(DorinfoTest, ReadsAndWritesBackTheGolden) {
  read("DORINFO2.DEF", fixture("DORINFO2.DEF"));
  EXPECT_EQ(s.SYSTEM_FILE, kDorinfo);
  EXPECT_EQ(s.BBSNAME, "The Heavens BBS");
  EXPECT_EQ(s.COMPORT, 2);
  EXPECT_EQ(s.LOCALUSR, 0);
  EXPECT_EQ(s.SYSOP, 0);
  EXPECT_EQ(s.BAUDCONN, "9600");
  EXPECT_EQ(s.BAUDOPEN, "9600");
  EXPECT_EQ(s.NAME, "MARY-JANE DE LA CRUZ");
  EXPECT_EQ(s.MODE, -1);
  EXPECT_EQ(s.LEVEL, 10);
  EXPECT_EQ(s.TIME_LIMIT, 45);
  EXPECT_EQ(s.NODENUM, 2);
  EXPECT_EQ(s.DISPLAY, -1);
  EXPECT_EQ(s.LOGONHRS, "09:05");
  EXPECT_EQ(s.LOGONMINS, 545);
  EXPECT_EQ(s.TIMESON, 1);
  EXPECT_EQ(s.LASTON, "01-01-80");
  EXPECT_EQ(s.DORINFO13TH, "EXTRA LINE");
  s.TIMELEFT = 37;
  PUTDORINFO(s, fp.p);
  EXPECT_EQ(slurp(dir / "dorinfo2.def"), fixture("DORINFO2.OUT"));
}

// The contents stay the same, so the node can come only from the character before the dot. Digits
// count as themselves, letters run on from A = 10 to Z = 35, and a 0 or no character gives node 1.
TEST_F(DorinfoTest, NodeNumberFromTheFileName) {
  const struct {
    const char* name;
    int16_t node;
  } cases[] = {{"DORINFO2.DEF", 2}, {"DORINFO.DEF", 1},   {"DORINFO0.DEF", 1},
               {"DORINFO9.DEF", 9}, {"DORINFOA.DEF", 10}, {"DORINFOB.DEF", 11},
               {"DORINFOZ.DEF", 35}};
  for (const auto& c : cases) {
    read(c.name, fixture("DORINFO2.DEF"));
    EXPECT_EQ(s.NODENUM, c.node) << c.name;
  }
}

// Only "0" turns graphics off; an empty line counts as on. The text is written back as read, so a
// "2" does not become a "1".
TEST_F(DorinfoTest, GraphicsLine) {
  const struct {
    const char* line10;
    int16_t mode;
  } cases[] = {{"", -1}, {"0", 0}, {"1", -1}, {"2", -1}};
  for (const auto& c : cases) {
    auto in = fixture_lines();
    in[9] = c.line10;
    read("DORINFO1.DEF", crlf(in));
    EXPECT_EQ(s.MODE, c.mode) << c.line10;
    EXPECT_EQ(written("DORINFO1.DEF")[9], c.line10);
  }
}

TEST_F(DorinfoTest, ConsolePortAndNoThirteenthLine) {
  auto in = fixture_lines();
  in[3] = "COM0";
  in[4] = "0";  // no blank: the rate text gives no connect rate
  in.resize(12);
  read("DORINFO1.DEF", crlf(in));
  EXPECT_EQ(s.LOCALUSR, 1);
  EXPECT_EQ(s.COMPORT, 0);
  EXPECT_EQ(s.SYSOP, 1);
  EXPECT_EQ(s.BAUDCONN, "LOCAL");
  s.TIMELEFT = 0;
  auto out = written("DORINFO1.DEF");
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[3], "COM0");
  EXPECT_EQ(out[4], "0");
  // The number is written with a leading blank, where BASIC leaves room for a sign.
  EXPECT_EQ(out[11], " 0");
}

// The port is a remote one here, so the missing connect rate must not turn the session into a
// local one.
TEST_F(DorinfoTest, RemoteRateWithoutBlankLeavesConnectRateEmpty) {
  auto in = fixture_lines();
  in[4] = "9600";
  read("DORINFO1.DEF", crlf(in));
  EXPECT_EQ(s.BAUDCONN, "");
  EXPECT_EQ(s.LOCALUSR, 0);
}

}  // namespace
}  // namespace dv::dropfile
