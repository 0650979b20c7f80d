/*
 * Tests for how the door starts: a command tail is parsed, the configuration file it names is read
 * and expanded, the drop file on that file's first line is loaded, and the line is opened for a
 * remote caller. Typically a test writes DV.CFG into the temporary directory, passes a tail to
 * start, then checks the session in d.s, the door state in d.st and the fakes in fp. In these
 * tests start returns false when the session can go on and true when the door must end. The
 * fixture lives for a whole test, so loops over cases clear whatever an earlier case could leave
 * behind and spoil a check.
 */
#include "door/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "door/command_tail.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/fakes.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::door {
namespace {

using dv::testing::HasText;

using dv::testing::TempDir;

TEST(CommandTail, SwitchesAndTheConfigurationName) {
  // The interrupt number comes from the digits after the first switch, while /FD is looked for
  // separately: "DV.CFG /3 /FD" gives irq 3 and fossil true. A path may hold the same letters, as
  // "/srv/fdoors/dv.cfg /4" does once upper-cased, and must still give fossil false.
  const struct {
    // The value that replaces %IRQ% in the tail; it has no effect unless the tail asks for it
    // after a "/" or "*".
    std::string tail, irq_env;
    // The name is expected upper-cased, without leading blanks and without the switches. A bare
    // "LOCAL" is both the name and the local flag.
    std::string param;
    int irq;
    bool fossil, local;
  } cases[] = {
      {"DV.CFG /FD", "", "DV.CFG", 0, true, false},
      {"dv.cfg /5", "", "DV.CFG", 5, false, false},
      {"DV.CFG /12", "", "DV.CFG", 12, false, false},
      {"DV.CFG /123", "", "DV.CFG", 12, false, false},  // two digits at most
      {"DV.CFG /%IRQ%", "7", "DV.CFG", 7, false, false},
      {"DV.CFG *%IRQ%", "7", "DV.CFG", 7, false, false},
      {"DV.CFG %IRQ%", "7", "DV.CFG", 0, false, false},  // needs a "/" or "*"
      {"DV.CFG /3 /FD", "", "DV.CFG", 3, true, false},   // only the first "/" counts
      {"   DV.CFG", "", "DV.CFG", 0, false, false},
      {"", "", "", 0, false, false},
      {"LOCAL", "", "LOCAL", 0, false, true},
      {"dv.cfg local", "", "DV.CFG", 0, false, true},
      // A Linux path is not read for switches, and "LOCAL" must be a word.
      {"/usr/local/bbs/dv.cfg", "", "/USR/LOCAL/BBS/DV.CFG", 0, false, false},
      {"/srv/fdoors/dv.cfg /4", "", "/SRV/FDOORS/DV.CFG", 4, false, false},
  };
  for (const auto& c : cases) {
    CommandTail t = parse_command_tail(c.tail, c.irq_env);
    EXPECT_EQ(t.param, c.param) << c.tail;
    EXPECT_EQ(t.irq, c.irq) << c.tail;
    EXPECT_EQ(t.fossil, c.fossil) << c.tail;
    EXPECT_EQ(t.local, c.local) << c.tail;
  }
}

class Startup : public StartupTest {
 protected:
  // Row and column count from 1, as screen positions do, hence the col - 1 for the string offset.
  // A length running past the end of the row is cut by substr.
  std::string screen_text(int row, int col, size_t n) {
    return fp.screen.row_text(row).substr(static_cast<size_t>(col - 1), n);
  }
  // Counts the entries directly in the test's directory. A result of 0 shows that no error report
  // was written and that no other file was created either.
  size_t files_in_dir() {
    auto it = std::filesystem::directory_iterator(dir.path());
    return static_cast<size_t>(std::distance(it, std::filesystem::directory_iterator()));
  }
};

TEST_F(Startup, LocalSessionReadsNoFileAndOpensNoLine) {
  EXPECT_FALSE(start("LOCAL"));
  EXPECT_EQ(d.s.NAME, "SysOp");
  EXPECT_EQ(d.s.FIRST, "SysOp");
  EXPECT_EQ(d.s.TIME_LIMIT, 999);
  EXPECT_EQ(d.s.GRAPHICS, -1);
  EXPECT_EQ(d.s.MODE, -1);
  EXPECT_EQ(d.s.DISPLAY, -1);
  EXPECT_EQ(d.s.LOCALUSR, 1);
  EXPECT_EQ(d.s.BAUDCONN, "LOCAL");
  EXPECT_EQ(d.s.LOGONHRS, "09:05");
  // The fake clock stands at 09:05, so the logon minute is 9 * 60 + 5 = 545, the same figure the
  // door keeps as its start minute.
  EXPECT_EQ(d.s.LOGONMINS, 545);
  EXPECT_EQ(d.s.LASTON, "011593");
  EXPECT_EQ(d.st.DOOR_START_MIN, 545);
  EXPECT_EQ(d.st.LASTKEY_SECS, 9 * 3600 + 5 * 60);
  EXPECT_EQ(d.st.AUTO_RECYCLE, 1);
  EXPECT_EQ(d.s.TIMELEFT, 999);
  EXPECT_EQ(fp.line.opens, 0);
  // With no line opened there is no carrier to lose, so the event stays unarmed; the remote
  // caller's test expects the opposite.
  EXPECT_FALSE(d.st.carrier_event_armed);
  EXPECT_EQ(files_in_dir(), 0u);
}

TEST_F(Startup, NoConfigurationNameShowsTheErrorScreen) {
  EXPECT_TRUE(start(""));
  EXPECT_EQ(screen_text(20, 20, 41), "No Configuration file has been specified!");
  EXPECT_EQ(screen_text(8, 20, 7), "#######");  // the top of the block letter E
  EXPECT_EQ(fp.screen.cell(8, 20).attr, 207);
  EXPECT_EQ(fp.clock.total_slept().count(), 2966);
  // A missing name ends on the screen and the diagnostic line alone. Failures while reading a
  // named file, tested next, also leave a record in LINTEL.ERR.
  EXPECT_EQ(files_in_dir(), 0u);
  EXPECT_EQ(fp.diagnostics.lines,
            std::vector<std::string>{"not started: no configuration file named on the "
                                     "command line"});
}

TEST_F(Startup, BadConfigurationFilesEndInTheErrorReport) {
  const struct {
    const char* name;
    std::string contents;  // "" for no file at all
    std::string text;
    // Just the start of the record, up to the date or the time, so the check does not depend on
    // what follows.
    std::string record;
    std::string diagnostic;
  } cases[] = {
      {"missing", "", "File not found", "Lintel: ERROR #  53  in Line 0  ON 01-15-1993 AT ",
       "error 53 (File not found) in section 0: DV.CFG: No such file or directory"},
      {"three lines", "C:\\BBS\\DOOR.SYS\r\nBoard\r\nJoe\r\n", "Input Past End",
       "Lintel: ERROR #  62  in Line 0  ON 01-15-1993 AT ",
       "error 62 (Input Past End) in section 0: DV.CFG"},
      {"one line", "C:\\BBS\\DOOR.SYS", "Input Past End",
       "Lintel: ERROR #  62  in Line 0  ON ", "error 62 (Input Past End) in section 0: DV.CFG"},
      // The end-of-file mark ends the file: the line it stands on is no line.
      {"three lines and an end-of-file mark", "C:\\BBS\\DOOR.SYS\r\nBoard\r\nJoe\r\n\x1a\r\n",
       "Input Past End", "Lintel: ERROR #  62  in Line 0  ON ",
       "error 62 (Input Past End) in section 0: DV.CFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A report left by the previous case could pass for this one's or break the one-record check.
    // Removing a file that does not exist is no error, so the first pass needs no special
    // handling.
    std::filesystem::remove(dir.path() / "LINTEL.ERR");
    std::filesystem::remove(dir.path() / "DV.CFG");
    if (!c.contents.empty()) dir.put("DV.CFG", c.contents);
    EXPECT_TRUE(start("dv.cfg"));
    EXPECT_EQ(screen_text(20, 20, c.text.size()), c.text);
    std::string log = dir.get("LINTEL.ERR");
    EXPECT_EQ(log.substr(0, c.record.size()), c.record);
    // The first line end must be the last two bytes of the log; a second record would put the
    // first CRLF earlier.
    EXPECT_EQ(log.find("\r\n"), log.size() - 2);  // one record
    // This has to be an ASSERT, because calling back() on an empty vector is undefined. The list
    // grows from case to case, so the newest line is the one to compare.
    ASSERT_FALSE(fp.diagnostics.lines.empty());
    EXPECT_EQ(fp.diagnostics.lines.back(), c.diagnostic);
  }
}

TEST_F(Startup, OddConfigurationBytesReadWithoutAFault) {
  const struct {
    const char* name;
    // The contents with NUL bytes need the explicit length of 23, since a string built from a
    // plain literal would stop after "A". Likewise 11 is the length of the first line alone, its
    // NUL included.
    std::string contents;
    std::string sysloc;
  } cases[] = {
      {"lone CRs", "A\\DOOR.SYS\rB\rJ\rS", "A\\DOOR.SYS"},
      {"NUL bytes", std::string("A\0\\EXIT.BBS\r\nB\0\r\nJ\r\nS\r\n", 23),
       std::string("A\0\\EXIT.BBS", 11)},
      {"a long line", std::string(100000, 'x') + "\\DOOR.SYS\r\nB\r\nJ\r\nS",
       std::string(100000, 'x') + "\\DOOR.SYS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.put("DV.CFG", c.contents);
    EXPECT_TRUE(start("DV.CFG"));  // the drop file is missing or unknown: a clean end
    EXPECT_EQ(d.s.SYSLOC, c.sysloc);
    // "S" is the fourth line, so reaching it proves that the three before it were split correctly.
    // In two of the cases it has no line end and must still count as a line.
    EXPECT_EQ(d.s.SYSOPLAST, "S");
  }
}

TEST_F(Startup, ConfigurationIsTrimmedAndExpandedAndThePathKeptAsWritten) {
  // The file is stored in lower case while start is given DV.CFG, so the name must be found
  // whatever its case. The variable names are matched regardless of case too.
  dir.put("dv.cfg",
          "  %pcbdrive%%PCBDIR%%PCBNODE%\\pcboard.sys  \r\n  Night Owl \r\n Joe \r\nSysop\r\n");
  fp.env.vars = {{"PCBDRIVE", "C:"}, {"PCBDIR", "\\PCB"}, {"PCBNODE", "2"}};
  start("DV.CFG");
  // The three values join without separators, "C:" + "\PCB" + "2", and the rest of the path keeps
  // its lower case.
  EXPECT_EQ(d.s.SYSLOC, "C:\\PCB2\\pcboard.sys");
  EXPECT_EQ(d.s.BBSSYS, "Night Owl");
  // The sysop's name is lines three and four, trimmed and joined by one blank.
  EXPECT_EQ(d.s.SYSOPNAME, "Joe Sysop");
}

// The node number as each board hands it to its doors: in its environment
// or on the command line ("/N").
TEST_F(Startup, LineOneTakesTheNodeFromTheBoardsVariablesOrTheCommandLine) {
  const struct {
    std::string line1, tail, sysloc;
  } cases[] = {
      {"%SBBSNODE%door32.sys", "DV.CFG", "/sbbs/node2/door32.sys"},
      {"/sbbs/node%sbbsnnum%/door32.sys", "DV.CFG", "/sbbs/node2/door32.sys"},
      {"/wwiv/e/%WWIV_INSTANCE%/temp/door.sys", "DV.CFG", "/wwiv/e/3/temp/door.sys"},
      {"/mystic/temp%NODE%/door32.sys", "DV.CFG /H5 /N 4", "/mystic/temp4/door32.sys"},
      {"/talisman/temp/%node%/door32.sys", "dv.cfg /n7", "/talisman/temp/7/door32.sys"},
      {"/mystic/temp%NODE%/door32.sys", "DV.CFG", "/mystic/temp/door32.sys"},  // no node
  };
  // SBBSNODE is a whole directory ending in a slash, so line one puts the file name straight after
  // it. NODE is left unset here, so %NODE% can be filled from the /N switch alone; without the
  // switch it expands to nothing.
  fp.env.vars = {{"SBBSNODE", "/sbbs/node2/"}, {"SBBSNNUM", "2"}, {"WWIV_INSTANCE", "3"}};
  for (const auto& c : cases) {
    dir.put("DV.CFG", c.line1 + "\r\nBoard\r\nJoe\r\nSysop\r\n");
    start(c.tail);
    EXPECT_EQ(d.s.SYSLOC, c.sysloc) << c.line1 << " " << c.tail;
  }
}

// A session nobody sees says so once, on the sysop's diagnostic line; one
// with a screen, or whose sysop switched it off, says nothing.
TEST_F(Startup, ASessionWithoutTheSysopsScreenSaysSoOnce) {
  for (const std::string why : {"the door has no terminal", ""}) {
    // Without this the second pass, which expects an empty list, would still see the line from the
    // first.
    fp.diagnostics.lines.clear();
    // The callback refers to the loop's own string, so start has to run within the same pass.
    fp.p.no_sysop_screen = [&] { return why; };
    EXPECT_FALSE(start("LOCAL"));
    const std::vector<std::string> want =
        why.empty()
            ? std::vector<std::string>{}
            : std::vector<std::string>{"the session runs without the sysop's screen: " + why};
    EXPECT_EQ(fp.diagnostics.lines, want);
  }
}

TEST_F(Startup, UnknownDropFileShowsTheConfigurationError) {
  dir.put("DV.CFG", "C:\\BBS\\EXITINFO.BBS\nBoard\nJoe\nSysop\n");  // LF line ends
  EXPECT_TRUE(start("DV.CFG"));
  EXPECT_EQ(d.s.SYSOPLAST, "Sysop");
  std::string screen;
  // Joining the rows lets the checks find the text without depending on the row each sentence
  // stands on.
  for (int row = 1; row <= 6; ++row) screen += fp.screen.row_text(row);
  EXPECT_THAT(screen, HasText("Configuration error!  You must specify the path to one of the"));
  EXPECT_THAT(screen,
              HasText("DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, or TRIBBS.SYS."));
  // An unknown format is reported as a configuration mistake on the screen, not as a runtime
  // error, so there is no record in the log.
  EXPECT_FALSE(dir.has("LINTEL.ERR"));
  EXPECT_EQ(fp.clock.total_slept().count(), 2966);
  EXPECT_EQ(fp.diagnostics.lines,
            std::vector<std::string>{"not started: DV.CFG names the drop file "
                                     "\"C:\\BBS\\EXITINFO.BBS\", which is none of the "
                                     "formats the door reads"});
}

TEST_F(Startup, AFailingReaderEndsInTheErrorReport) {
  dir.put("DV.CFG", "C:\\NOWHERE\\TRIBBS.SYS\r\nBoard\r\nJoe\r\nSysop\r\n");
  EXPECT_TRUE(start("DV.CFG"));
  std::string log = dir.get("LINTEL.ERR");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // error number is left open.
  EXPECT_EQ(log.rfind("Lintel: ERROR # ", 0), 0u) << log;
  EXPECT_EQ(log.find("\r\n"), log.size() - 2);
  EXPECT_EQ(fp.line.opens, 0);
}

TEST_F(Startup, GtuserTakesPortAndNodeFromTheConfiguration) {
  const struct {
    // Optional fifth and sixth lines of DV.CFG, the port and then the node. Values of 0 and -4
    // both become 1, as do lines that are absent.
    std::string extra;
    int port, node;
    std::string portname;
  } cases[] = {{"2\r\n3\r\n", 2, 3, "2"}, {"0\r\n-4\r\n", 1, 1, "1"}, {"", 1, 1, "1"}};
  for (const auto& c : cases) {
    dir.put("DV.CFG", "C:\\GT\\GTUSER.BBS\r\nBoard\r\nJoe\r\nSysop\r\n" + c.extra);
    start("DV.CFG");
    EXPECT_EQ(d.s.COMPORT, c.port) << c.extra;
    EXPECT_EQ(d.s.NODENUM, c.node) << c.extra;
    EXPECT_EQ(d.s.PORTNAME, c.portname) << c.extra;
  }
}

TEST_F(Startup, RemoteCallerFromADoorSys) {
  std::string doorsys;
  ASSERT_TRUE(fp.p.files.read(std::string(DV_FIXTURES) + "/dropfiles/DOOR.SYS", doorsys));
  dir.put("node1/door.sys", doorsys);  // a board writes lower-case names
  dir.put("DV.CFG",
          (dir.path() / "node1/door.sys").string() + "\r\nNight Owl\r\nJoe\r\nSysop\r\n");
  EXPECT_FALSE(start("DV.CFG /FD"));
  EXPECT_EQ(d.s.SYSTEM_FILE, 3);
  EXPECT_EQ(d.s.LOCALUSR, 0);
  EXPECT_EQ(d.s.COMPORT, 2);
  EXPECT_FALSE(d.s.FIRST.empty());
  // With no blank in the name, find gives npos and substr returns the whole name, so a one-word
  // caller passes too. The check before it rules out two empty strings agreeing.
  EXPECT_EQ(d.s.FIRST, d.s.NAME.substr(0, d.s.NAME.find(' ')));
  EXPECT_EQ(d.s.TIMELEFT, 90);
  EXPECT_EQ(fp.line.opens, 1);
  EXPECT_TRUE(d.st.carrier_event_armed);
  EXPECT_FALSE(dir.has("LINTEL.ERR"));
}

// Whatever a board's file puts in the caller's name, the name the game keeps
// (for the player file, the top ten, every other caller's screen) carries no
// control character and is cut to its field's length.
TEST_F(Startup, TheCallersNameIsMadeFitForOtherCallers) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    // The control characters are dropped but the printable rest of a sequence stays:
    // "\x1b[5;31mRed Baron" keeps "[5;31m". The name with a NUL uses the s suffix so that the
    // literal is not cut there.
    std::string name;
    std::string kept;
  } cases[] = {
      {"a title change", "Eve\x1b]0;owned\x07 Smith", "Eve]0;owned Smith"},
      {"an answer-back request and a NUL", "\x05Mal\0lory"s, "Mallory"},
      {"a DEL look-alike", "Watcher\x7f", "Watcher"},
      {"a colour sequence", "\x1b[5;31mRed Baron", "[5;31mRed Baron"},
      {"a megabyte", std::string(1 << 20, 'x'), std::string(40, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Nine lines come before the name, which is the tenth in this format. The file stops after the
    // town, and start must still accept it.
    std::string doorsys = "COM1:\r\n9600\r\n8\r\n1\r\n9600\r\nY\r\nN\r\nN\r\nN\r\n" + c.name +
                          "\r\nTown\r\n";
    dir.put("DOOR.SYS", doorsys);
    dir.put("DV.CFG", (dir.path() / "DOOR.SYS").string() + "\r\nB\r\nJ\r\nS\r\n");
    // Clears the previous caller, whose name could otherwise satisfy or confuse this case's
    // checks.
    d.s = {};
    EXPECT_FALSE(start("DV.CFG"));
    EXPECT_EQ(dv::testing::visible(d.s.NAME), dv::testing::visible(c.kept));
    // The cast matters where char is signed: a byte of 128 or more would otherwise compare as
    // negative and fail.
    for (char ch : d.s.FIRST) EXPECT_GE(static_cast<unsigned char>(ch), 32);
  }
}

TEST_F(Startup, MissingDropFileIsErrorFiftyThreeOfItsReader) {
  const struct {
    std::string name;
    // The number the report gives as its line and the diagnostic as its section; it tells which
    // reader failed, 30 for DOOR.SYS and 40 for DORINFO.
    std::string line;
  } cases[] = {{"door.sys", "30"}, {"DorInfo1.Def", "40"}};
  for (const auto& c : cases) {
    std::filesystem::remove(dir.path() / "LINTEL.ERR");
    fp.diagnostics.lines.clear();
    // The "Gone" directory is not created, so the open fails whatever letter case is tried.
    const std::string path = (dir.path() / "Gone" / c.name).string();
    dir.put("DV.CFG", path + "\r\nB\r\nJ\r\nS\r\n");
    EXPECT_TRUE(start("DV.CFG"));
    EXPECT_EQ(
        dir.get("LINTEL.ERR").rfind("Lintel: ERROR #  53  in Line " + c.line + "  ON ", 0), 0u)
        << dir.get("LINTEL.ERR");
    // The sysop's line names the path looked for as DV.CFG gives it.
    EXPECT_EQ(fp.diagnostics.lines,
              std::vector<std::string>{"error 53 (File not found) in section " + c.line + ": " +
                                       path + ": No such file or directory"});
  }
}

TEST_F(Startup, TheDropFileIsOpenedAsWrittenBeforeAnyOtherLetterCase) {
  std::string doorsys;
  ASSERT_TRUE(fp.p.files.read(std::string(DV_FIXTURES) + "/dropfiles/DOOR.SYS", doorsys));
  // Builds a copy whose second line is "2". The inner find ends line one, the outer one ends line
  // two, and the copy resumes at line three.
  const std::string other = doorsys.substr(0, doorsys.find("\r\n")) + "\r\n2\r\n" +
                            doorsys.substr(doorsys.find("\r\n", doorsys.find("\r\n") + 2) + 2);
  // If the fixture's second line were already "2", both files would match and the test could not
  // tell which one was opened.
  ASSERT_NE(other, doorsys);
  // The two names must be separate files, which needs a file system that distinguishes case;
  // elsewhere the second put would replace the first.
  dir.put("node1/door.sys", doorsys);
  dir.put("node1/DOOR.SYS", other);  // what an upper-cased path would find
  dir.put("DV.CFG",
          (dir.path() / "node1/door.sys").string() + "\r\nNight Owl\r\nJoe\r\nSysop\r\n");
  EXPECT_FALSE(start("DV.CFG /FD"));
  EXPECT_EQ(d.s.SYSLOC, (dir.path() / "node1/door.sys").string());
  EXPECT_EQ(d.s.SYSLOC_BYTES, doorsys);
}

TEST_F(Startup, PortOpening) {
  // The fields are set by hand because open_port is called directly, without start to fill them
  // from a drop file.
  d.s.COMPORT = 2;
  d.s.DISPLAY = -1;
  d.s.GRAPHICS = d.s.MODE = -1;
  d.s.FOSSIL = 1;
  open_port(d);
  EXPECT_EQ(fp.line.opens, 1);
  EXPECT_EQ(d.st.FOSSIL_STATUS, 0x1954);
  EXPECT_EQ(fp.line.sent, "");

  // A driver that does not answer is not an error that throws: the caller and the local screen
  // both get the message at row 10, column 25, and a pause follows.
  fp.line.fossil_answer = 0;
  open_port(d);
  EXPECT_THAT(fp.line.sent, HasText("\x1b[10;25f\x1b[1;31;40m\x1b[5;31;40mFossil driver not "
                                    "initialized!\x1b[0m\r\n"))
      << dv::testing::visible(fp.line.sent);
  EXPECT_EQ(fp.screen.row_text(10).substr(24, 30), "Fossil driver not initialized!");
  EXPECT_EQ(fp.clock.total_slept().count(), 4943);

  // Without the driver, a line that fails to open raises a runtime error instead of showing a
  // message.
  d.s.FOSSIL = 0;
  fp.line.open_result = false;
  try {
    open_port(d);
    // Reached only if open_port returns normally, which would otherwise let the test pass without
    // checking anything.
    ADD_FAILURE() << "no error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 68);
  }
}

TEST_F(Startup, DosVersionQuery) {
  // A reported major version of 0 is turned into 1; other values, such as 5 and 2 below, come
  // through unchanged.
  fp.p.dos_major = 0;
  EXPECT_EQ(GETDOSV(d).major, 1);
  fp.p.dos_major = 5;
  fp.p.dos_minor = 2;
  DosVersion v = GETDOSV(d);
  EXPECT_EQ(v.major, 5);
  EXPECT_EQ(v.minor, 2);
}

}  // namespace
}  // namespace dv::door
