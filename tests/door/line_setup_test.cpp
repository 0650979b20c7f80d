// Modern lines at start-up and exit: DOOR32.SYS, an inherited socket, telnet
// and UTF-8 callers chosen by the drop file, the command line and DV.CFG.
#include "door/line_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "door/command_tail.h"
#include "door/exit.h"
#include "door/startup.h"
#include "platform/errors.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/fakes.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::door {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

using dv::testing::TempDir;

// The number may follow "/H" directly or after blanks, and the case of the letters does not
// matter. A handle of -1 means none was given. The path with "/h5" in it guards against taking
// part of a directory name for a switch.
TEST(LineSwitches, HandleAndUtf8OnTheCommandLine) {
  const struct {
    std::string tail;
    int handle;
    bool utf8;
    int irq;
  } cases[] = {
      {"DV.CFG /H 5", 5, false, 0},
      {"dv.cfg /h12 /utf8", 12, true, 0},
      {"DV.CFG /UTF8 /H  7", 7, true, 0},
      {"DV.CFG /HX /H", -1, false, 0},  // no number after either
      {"DV.CFG /3 /H 4", 4, false, 3},  // the first "/" still gives the interrupt line
      {"/home/bbs/h5/dv.cfg", -1, false, 0},
      {"DV.CFG", -1, false, 0},
  };
  for (const auto& c : cases) {
    CommandTail t = parse_command_tail(c.tail, "");
    EXPECT_EQ(t.handle, c.handle) << c.tail;
    EXPECT_EQ(t.utf8, c.utf8) << c.tail;
    EXPECT_EQ(t.irq, c.irq) << c.tail;
    // The configuration name must come out without the switches and the blanks that separate them.
    EXPECT_THAT(t.param, Not(HasText(" "))) << c.tail;
  }
}

// Three sources are merged. The drop file's handle counts only for format 11, where type 2 is a
// socket and turns telnet on, while type 1 gives a bare descriptor. "/H" replaces that handle and
// brings telnet with it. The settings words then adjust the result: "raw" takes telnet away, and
// negotiating is dropped when telnet is off.
TEST(LineSetup, OptionsFromDropFileCommandLineAndSettings) {
  const struct {
    const char* name;
    int16_t system_file, commtype;
    int32_t commhandle;
    std::string tail, settings;
    platform::LineOptions want;  // descriptor, telnet, negotiate, utf8
  } cases[] = {
      {"a COM port", 3, 0, -1, "DV.CFG", "", {-1, false, false, false}},
      {"DOOR32 socket", 11, 2, 6, "DV.CFG", "", {6, true, false, false}},
      {"DOOR32 socket, raw", 11, 2, 6, "DV.CFG", "raw", {6, false, false, false}},
      {"DOOR32 socket, negotiating", 11, 2, 6, "DV.CFG", "Negotiate", {6, true, true, false}},
      {"DOOR32 standard input and output", 11, 2, -1, "DV.CFG", "", {-1, false, false, false}},
      {"DOOR32 serial descriptor", 11, 1, 4, "DV.CFG", "", {4, false, false, false}},
      {"DOOR32 console", 11, 0, 0, "DV.CFG", "", {-1, false, false, false}},
      {"handle from a DOOR.SYS's other fields ignored", 3, 2, 6, "DV.CFG", "", {-1, false, false, false}},
      {"/H beats the drop file", 11, 2, 6, "DV.CFG /H 9", "", {9, true, false, false}},
      {"/H with a DOOR.SYS", 3, 0, -1, "DV.CFG /H 9", "", {9, true, false, false}},
      {"telnet asked for on standard input and output", 3, 0, -1, "DV.CFG /FD",
       "TELNET NEGOTIATE", {-1, true, true, false}},
      {"negotiating needs telnet", 3, 0, -1, "DV.CFG", "NEGOTIATE", {-1, false, false, false}},
      {"UTF-8 for every caller", 3, 0, -1, "DV.CFG", "utf-8", {-1, false, false, true}},
      {"UTF-8 for this caller", 11, 2, 6, "DV.CFG /UTF8", "", {6, true, false, true}},
      {"unknown words ignored", 3, 0, -1, "DV.CFG", "UTF16 BINARY", {-1, false, false, false}},
  };
  for (const auto& c : cases) {
    // A new platform and Door for each case, so no option carries over from the one before.
    dv::testing::FakePlatform fp;
    Door d{fp.p};
    d.s.SYSTEM_FILE = c.system_file;
    d.s.COMMTYPE = c.commtype;
    d.s.COMMHANDLE = c.commhandle;
    // Set after the Door was built: line_options has to read the platform's tail as it stands at
    // the call.
    fp.p.command_tail = c.tail;
    d.st.LINE_SETTINGS = c.settings;
    platform::LineOptions o = line_options(d);
    EXPECT_EQ(o.descriptor, c.want.descriptor) << c.name;
    EXPECT_EQ(o.telnet, c.want.telnet) << c.name;
    EXPECT_EQ(o.negotiate, c.want.negotiate) << c.name;
    EXPECT_EQ(o.utf8, c.want.utf8) << c.name;
  }
}

class ModernStartup : public StartupTest {
 protected:
  // The full path of the drop file, which goes on the first line of DV.CFG.
  std::string door32() const { return (dir.path() / "node3/door32.sys").string(); }
};

// The first two lines make this a socket (type 2) on descriptor 6. The sixth line is the caller's
// name and the ninth the minutes left, which the start-up test looks for.
const char kSocketDoor32[] =
    "2\r\n6\r\n115200\r\nLantern Hollow 2.14\r\n42\r\nMary-Jane Smith\r\nStarweaver\r\n"
    "100\r\n57\r\n1\r\n3\r\n";

TEST_F(ModernStartup, Door32SocketWithSettingsOnLineSeven) {
  // The board's file has to be in place before start reads DV.CFG, whose first line points to it.
  dir.put("node3/door32.sys", kSocketDoor32);
  // Lines 5 and 6 belong to GTUSER.BBS boards: here present and unused.
  dir.put("DV.CFG", door32() + "\r\nLantern Hollow\r\nJoe\r\nSysop\r\n\r\n\r\n utf8 NEGOTIATE \r\n");
  EXPECT_FALSE(start("DV.CFG"));
  EXPECT_EQ(d.s.SYSTEM_FILE, 11);
  EXPECT_EQ(d.s.LOCALUSR, 0);
  EXPECT_EQ(d.s.NAME, "Mary-Jane Smith");
  // The first name ends at the blank, not at the hyphen.
  EXPECT_EQ(d.s.FIRST, "Mary-Jane");
  EXPECT_EQ(d.s.TIMELEFT, 57);
  EXPECT_EQ(fp.line.opens, 1);
  // Telnet comes from the socket type in the drop file; negotiating and UTF-8 come from line
  // seven, which is read in either case and with blanks around it.
  EXPECT_EQ(fp.line.options, (platform::LineOptions{6, true, true, true}));
  EXPECT_TRUE(d.st.carrier_event_armed);
  EXPECT_FALSE(dir.has("LINTEL.ERR"));
}

TEST_F(ModernStartup, ConfigurationWithoutLineSevenKeepsCp437) {
  dir.put("node3/door32.sys", kSocketDoor32);
  dir.put("DV.CFG", door32() + "\r\nLantern Hollow\r\nJoe\r\nSysop\r\n");
  EXPECT_FALSE(start("DV.CFG"));
  EXPECT_EQ(d.st.LINE_SETTINGS, "");
  // Telnet stays on without any settings, because the socket type alone asks for it.
  EXPECT_EQ(fp.line.options, (platform::LineOptions{6, true, false, false}));
}

// A drop file that gives no line has the caller on the standard input and
// output, as with "/FD": the board runs the door on his terminal. The
// platform hears where the line is before the status rows are drawn.
TEST_F(ModernStartup, ADropFileSayingLocalIsTheStandardInputAndOutput) {
  std::string door_sys;
  // This must stop the test on failure: with an empty text the search below finds no line end, and
  // substr would throw.
  ASSERT_TRUE(platform::posix::PosixFiles().read(DV_FIXTURES "/dropfiles/DOOR.SYS", door_sys));
  // Only the first line is exchanged; the rest, from its line end on, stays as the fixture has it.
  const std::string com0 = "COM0:" + door_sys.substr(door_sys.find('\r'));
  // The 0/-1 file ends its lines with a line feed alone and the 0/0 file with carriage return and
  // line feed, so both styles are covered as well.
  const struct {
    const char* name;
    std::string file, text;
  } cases[] = {
      {"DOOR32 0/-1", "node3/door32.sys",
       "0\n-1\n0\nTower\n1\nJoe Sysop\nJoe\n255\n60\n1\n3\n"},
      {"DOOR32 0/0", "node3/door32.sys",
       "0\r\n0\r\n0\r\nTower\r\n1\r\nJoe Sysop\r\nJoe\r\n255\r\n60\r\n1\r\n3\r\n"},
      {"DOOR.SYS COM0:", "node3/door.sys", com0},
  };
  for (const auto& c : cases) {
    // The switch must make no difference here: both command lines have to give the same line.
    for (const char* tail : {"DV.CFG", "DV.CFG /FD"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + tail);
      dv::testing::FakePlatform p{&game};
      Door door{p.p};
      std::vector<std::pair<int, int>> told;
      bool drawn_before = false;
      // Runs inside INITIALIZE, so it can look at the screen at the moment the platform is told.
      // Row 24 counts as drawn when it holds anything but 80 blanks.
      p.p.caller_line = [&](int in, int out) {
        told.emplace_back(in, out);
        drawn_before =
            !p.screen.row_text(24).empty() && p.screen.row_text(24) != std::string(80, ' ');
      };
      dir.put(c.file, c.text);
      dir.put("DV.CFG", (dir.path() / c.file).string() + "\r\nTower\r\nJoe\r\nSysop\r\n");
      p.p.command_tail = tail;
      ASSERT_NO_THROW(INITIALIZE(door));
      // Although the drop file says local, the session is treated as a remote caller's.
      EXPECT_EQ(door.s.LOCALUSR, 0);
      EXPECT_EQ(door.s.FOSSIL, 1);
      EXPECT_EQ(p.line.opens, 1);
      EXPECT_EQ(p.line.options.descriptor, -1);
      EXPECT_FALSE(p.line.options.telnet);
      // Told exactly once, with descriptor 0 for input and 1 for output.
      EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 1}}));
      EXPECT_FALSE(drawn_before);
      EXPECT_TRUE(door.st.carrier_event_armed);
    }
  }
}

TEST_F(ModernStartup, ExitLeavesDoor32AsTheBoardWroteIt) {
  dir.put("node3/door32.sys", kSocketDoor32);
  dir.put("DV.CFG", door32() + "\r\nLantern Hollow\r\nJoe\r\nSysop\r\n");
  // Stops here if the start-up fails, since the exit below needs a session that is up.
  ASSERT_FALSE(start("DV.CFG"));
  EXPECT_THROW(EXIT_DOOR(d, "Y"), platform::ProgramEnd);
  // Compared byte for byte, so even a rewrite with the same fields in another layout would fail.
  EXPECT_EQ(dir.get("node3/door32.sys"), kSocketDoor32);
  // Format 11 must be left alone quietly: an exit that took it for an unknown format would show
  // this notice on one of the rows.
  for (int row = 1; row <= 25; ++row)
    EXPECT_THAT(fp.screen.row_text(row), Not(HasText("Error writing System File!!")));
  EXPECT_FALSE(dir.has("LINTEL.ERR"));
}

// The board says what the caller's line is: a DOOR.SYS on a high port (a
// board writing the socket's descriptor as the port number) is that line with
// "/FD" or "/H", and a port that is no line without either (the standard
// input and output).
TEST_F(ModernStartup, HighPortIsTheLineTheCommandLineGives) {
  std::string door_sys;
  ASSERT_TRUE(platform::posix::PosixFiles().read(DV_FIXTURES "/dropfiles/DOOR.SYS", door_sys));
  // Replaces the text up to the first line end, so the remaining lines keep their places.
  door_sys.replace(0, door_sys.find('\r'), "COM16:");
  // Put there once, before the loop: each later case starts from the file as the exit before it
  // left it.
  dir.put("node1/door.sys", door_sys);
  const struct {
    const char* tail;
    int16_t localusr;
    int opens;
  } cases[] = {{"DV.CFG /FD", 0, 1}, {"DV.CFG /H 16", 0, 1}, {"DV.CFG", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    dv::testing::FakePlatform p{&game};
    Door door{p.p};
    dir.put("DV.CFG", (dir.path() / "node1/door.sys").string() + "\r\nNight Owl\r\nJoe\r\nSysop\r\n");
    p.p.command_tail = c.tail;
    ASSERT_NO_THROW(INITIALIZE(door));
    EXPECT_EQ(door.s.LOCALUSR, c.localusr);
    // The line is opened in all three cases; what differs is the speed. Without a switch the port
    // is no line and the caller counts as "LOCAL", otherwise the connection speed of the drop file
    // stands.
    EXPECT_EQ(door.s.BAUDCONN, std::string(c.tail) == "DV.CFG" ? "LOCAL" : "19200");
    EXPECT_EQ(p.line.opens, c.opens);
    // The port text goes back to the board as it came.
    EXPECT_THROW(EXIT_DOOR(door, "N"), platform::ProgramEnd);
    // The first eight characters are the port text and its line end, so a port rewritten as
    // another number would show.
    EXPECT_EQ(dir.get("node1/door.sys").substr(0, 8), "COM16:\r\n");
  }
}

TEST_F(ModernStartup, HeadlessOnLineSevenSwitchesTheSysopsScreenOff) {
  const struct {
    const char* line7;
    int offs;
  } cases[] = {{"HEADLESS", 1}, {"utf8 headless telnet", 1}, {"TELNET", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line7);
    dv::testing::FakePlatform p{&game};
    int offs = 0;
    // Has to be set before INITIALIZE, which makes the call while it reads the configuration.
    p.p.sysop_screen_off = [&] { ++offs; };
    Door door{p.p};
    // Before the drop file is read: its error screen is not shown either.
    dir.put("DV.CFG", std::string("/nowhere/DOOR.SYS\r\nNight Owl\r\nJoe\r\nSysop\r\n\r\n\r\n") +
                          c.line7 + "\r\n");
    p.p.command_tail = "DV.CFG";
    // The drop file's path does not exist, so the start-up ends the program. The count is checked
    // afterwards, which shows that the screen was switched off in spite of that failure.
    EXPECT_THROW(INITIALIZE(door), platform::ProgramEnd);
    EXPECT_EQ(offs, c.offs);
    // The parser is asked directly too, so a wrong count can be traced either to the reading of
    // the word or to the start-up's use of it.
    EXPECT_EQ(parse_line_settings(c.line7).headless, c.offs == 1);
  }
}

}  // namespace
}  // namespace dv::door
