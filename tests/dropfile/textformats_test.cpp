// CALLINFO.BBS, USERINFO.DAT, CHAIN.TXT, SFDOORS.DAT, GTUSER.BBS, TRIBBS.SYS.
#include <gtest/gtest.h>

#include <functional>

#include "dropfile/dropfiles.h"
#include "platform/basic.h"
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

using Reader = void (*)(DoorSession&, platform::Platform&);

// Shared ground for the text formats: read() stores a file and loads it into `s`, the test changes
// a few fields, and written() runs the writer on that same session and returns the file. The order
// matters, since the writer takes both its path and the values to put back from what the read left
// in `s`.
struct TextFormatTest : ::testing::Test {
  dv::testing::FakePlatform fp;  // 1993-01-15 09:05
  TempDir dir;
  DoorSession s;

  // Puts `contents` in the board's lower-case file and reads it through the
  // upper-case path.
  void read(Reader reader, const std::string& name, const std::string& contents) {
    // The file is replaced and the session emptied on each call, so a test can read several times
    // and no field survives from the previous file.
    spit(dir / platform::lower(name), contents);
    s = DoorSession{};
    s.SYSLOC = dir / name;
    reader(s, fp.p);
  }
  std::vector<std::string> fixture_lines(const std::string& name) {
    return lines_of(fixture(name));
  }
  // Returns the text from disk after the write, so what is compared is the file a board would
  // find. The name must be the one given to read().
  std::string written(Reader writer, const std::string& name) {
    writer(s, fp.p);
    return slurp(dir / platform::lower(name));
  }
};

// The golden file differs from the input through the two times set here; the other fields have to
// survive the trip through the session.
TEST_F(TextFormatTest, CallinfoRoundTrip) {
  read(GETCALLINFO, "CALLINFO.BBS", fixture("CALLINFO.BBS"));
  EXPECT_EQ(s.SYSTEM_FILE, kCallinfo);
  EXPECT_EQ(s.BAUDCONN, "9600");
  EXPECT_EQ(s.MODE, -1);
  EXPECT_EQ(s.USERNUM, 17);
  EXPECT_EQ(s.TIMEUSED, 10);
  EXPECT_EQ(s.LOGONHRS, "09:05");
  EXPECT_EQ(s.LOGONMINS, 545);
  EXPECT_EQ(s.LASTON, "01-10-93");
  EXPECT_EQ(s.COMPORT, 2);
  EXPECT_EQ(s.BAUDOPEN, "38400");
  EXPECT_EQ(s.ECC, -1);
  EXPECT_EQ(s.NODENUM, 3);
  EXPECT_EQ(s.DISPLAY, -1);
  s.TIMELEFT = 37;
  s.TIMEUSED = 22;
  EXPECT_EQ(written(PUTCALLINFO, "CALLINFO.BBS"), fixture("CALLINFO.OUT"));
}

TEST_F(TextFormatTest, CallinfoConsoleRules) {
  const struct {
    int line;
    const char* text;
  } cases[] = {{2, "5"}, {28, "local"}, {29, "COM0"}, {29, "COM16"}};
  for (const auto& c : cases) {
    auto in = fixture_lines("CALLINFO.BBS");
    in[c.line - 1] = c.text;
    read(GETCALLINFO, "CALLINFO.BBS", crlf(in));
    EXPECT_EQ(s.BAUDCONN, "LOCAL") << c.line << " " << c.text;
    EXPECT_EQ(s.COMPORT, 0) << c.line << " " << c.text;
    auto out = lines_of(written(PUTCALLINFO, "CALLINFO.BBS"));
    EXPECT_EQ(out[1], "5");
    EXPECT_EQ(out[c.line - 1], c.line == 2 ? "5" : c.text);
  }
}

TEST_F(TextFormatTest, CallinfoShortFileAndUnknownRate) {
  auto in = fixture_lines("CALLINFO.BBS");
  in.resize(30);
  in[1] = "14400";  // no code of the table: kept as its text
  read(GETCALLINFO, "CALLINFO.BBS", crlf(in));
  EXPECT_EQ(s.BAUDCONN, "14400");
  EXPECT_EQ(s.BAUDOPEN, "");
  EXPECT_EQ(s.NODENUM, 1);
  auto out = lines_of(written(PUTCALLINFO, "CALLINFO.BBS"));
  // The writer produces its full 36 lines even from a file of 30. An ASSERT is used because the
  // indexes below would run past a shorter result.
  ASSERT_EQ(out.size(), 36u);
  EXPECT_EQ(out[1], "14400");
  EXPECT_EQ(out[17], "01/10/93");
  EXPECT_EQ(out[34], "1");
  // Joining the lines and comparing with "" passes only if each of them is empty.
  EXPECT_EQ(out[30] + out[31] + out[32] + out[33] + out[35], "");
}

// The reader first takes the DOOR.SYS in the same directory and then lays USERINFO.DAT over it.
// SYSLOC must point at USERINFO.DAT again afterwards, or the writer would overwrite the wrong
// file; the unchanged door.sys further down confirms it.
TEST_F(TextFormatTest, UserinfoOverTheDoorSysBeside) {
  spit(dir / "door.sys", fixture("DOOR.SYS"));
  read(GETUSERINFO, "USERINFO.DAT", fixture("USERINFO.DAT"));
  EXPECT_EQ(s.SYSTEM_FILE, kUserinfo);
  EXPECT_EQ(s.SYSLOC, dir / "USERINFO.DAT");
  EXPECT_EQ(s.PORTNAME, "COM2:");   // from DOOR.SYS
  EXPECT_EQ(s.NAME, "JOHN SMITH");  // laid over by USERINFO.DAT
  EXPECT_EQ(s.BAUDCONN, "14400");
  EXPECT_EQ(s.ECC, 1);
  EXPECT_EQ(s.LOGONMINS, 545);
  EXPECT_EQ(s.TIME_LIMIT, 90);
  EXPECT_EQ(s.BANKED_TIME, 15);
  s.TIMELEFT = 37;
  EXPECT_EQ(written(PUTUSERINFO, "USERINFO.DAT"), fixture("USERINFO.OUT"));
  EXPECT_EQ(slurp(dir / "door.sys"), fixture("DOOR.SYS"));
  s.HANGUP = 1;
  EXPECT_EQ(lines_of(written(PUTUSERINFO, "USERINFO.DAT"))[15], "Y");
}

// USERINFO.DAT is present here, so the error belongs to the DOOR.SYS step and carries its number
// 30. A missing USERINFO.DAT is reported with 75 instead.
TEST_F(TextFormatTest, UserinfoWithoutDoorSysFailsOnTheDoorSys) {
  try {
    read(GETUSERINFO, "USERINFO.DAT", fixture("USERINFO.DAT"));
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.line(), 30);
  }
}

// Only the reader is tested, as the format has no write-back. The 1799 seconds left are cut to
// whole minutes, 29 and not 30, and the logon time of 32700 seconds is 9:05. The last call keeps
// its slashes, unlike in CALLINFO.BBS.
TEST_F(TextFormatTest, ChainIsReadOnly) {
  read(GETCHAIN, "CHAIN.TXT", fixture("CHAIN.TXT"));
  EXPECT_EQ(s.SYSTEM_FILE, kChain);
  EXPECT_EQ(s.USERNUM, 17);
  EXPECT_EQ(s.NAME, "JOHN SMITH");
  EXPECT_EQ(s.LASTON, "01/10/93");
  EXPECT_EQ(s.MODE, -1);
  EXPECT_EQ(s.LOCALUSR, 0);
  EXPECT_EQ(s.TIME_LIMIT, 29);  // 1799 seconds
  EXPECT_EQ(s.BAUDCONN, "2400");
  EXPECT_EQ(s.LOGONSECS, 32700);
  EXPECT_EQ(s.TIMEUSED, 10);
  EXPECT_EQ(s.PARITY_TEXT, "8N1");
  EXPECT_EQ(s.NODENUM, 1);
  EXPECT_EQ(s.LOGONHRS, "");
  auto in = fixture_lines("CHAIN.TXT");
  in[19] = "KB";
  in[14] = "0";
  read(GETCHAIN, "CHAIN.TXT", crlf(in));
  EXPECT_EQ(s.BAUDCONN, "LOCAL");
  EXPECT_EQ(s.LOCALUSR, 1);
}

// The logon time comes as seconds since midnight: 32700 / 60 = 545 minutes, or 9 hours and 5
// minutes. It is written without leading zeros, so "9:5" is the expected text.
TEST_F(TextFormatTest, SfdoorsRoundTrip) {
  read(GETSFDOORS, "SFDOORS.DAT", fixture("SFDOORS.DAT"));
  EXPECT_EQ(s.SYSTEM_FILE, kSfdoors);
  EXPECT_EQ(s.BAUDCONN, "2400");
  EXPECT_EQ(s.GRAPHICS, -1);
  EXPECT_EQ(s.LOGONHRS, "9:5");  // 32700 seconds
  EXPECT_EQ(s.LOGONMINS, 545);   // the door's start
  // The file gives 10 minutes and the session holds seconds, 10 * 60 = 600; the writer has to
  // divide again to put back 10.
  EXPECT_EQ(s.EXTRATIME, 600);
  EXPECT_EQ(s.ECC, 1);
  EXPECT_EQ(s.NODENUM, 3);
  EXPECT_EQ(s.LASTON, "01-15-93");
  EXPECT_EQ(s.DORINFO13TH, "EXTRA");
  s.TIMELEFT = 37;
  EXPECT_EQ(written(PUTSFDOORS, "SFDOORS.DAT"), fixture("SFDOORS.OUT"));
}

// Covers the shorter form of the file, which has no line for DORINFO13TH. The writer must then
// give 32 lines back and not add one. The new logon time, 34200 seconds, is 570 minutes, so 9:30.
TEST_F(TextFormatTest, SfdoorsConsoleAndThirtyTwoLines) {
  auto in = fixture_lines("SFDOORS.DAT");
  in.resize(32);
  in[4] = "0";
  in[14] = "34200";
  read(GETSFDOORS, "SFDOORS.DAT", crlf(in));
  EXPECT_EQ(s.BAUDCONN, "LOCAL");
  EXPECT_EQ(s.LOGONHRS, "9:30");
  EXPECT_EQ(s.DORINFO13TH, "");
  auto out = lines_of(written(PUTSFDOORS, "SFDOORS.DAT"));
  ASSERT_EQ(out.size(), 32u);
  EXPECT_EQ(out[4], "0");
  EXPECT_EQ(out[15], "10");  // extra time goes back as it came
}

// The clock is set before the read because the time limit depends on it: logon at 10:00 and
// reading at 10:20 make 20 minutes on, and 45 - 20 = 25.
TEST_F(TextFormatTest, GtuserFields) {
  fp.clock.set({1993, 1, 15, 10, 20, 0, 0});
  read(GETGTUSER, "GTUSER.BBS", fixture("GTUSER.BBS"));
  EXPECT_EQ(s.SYSTEM_FILE, kGtuser);
  EXPECT_EQ(s.LEVEL, 52);
  // The name keeps its trailing blanks in this format.
  EXPECT_EQ(s.NAME, "JOHN  ");
  EXPECT_EQ(s.BAUDOPEN, "19200");
  EXPECT_EQ(s.BAUDCONN, "9600");
  EXPECT_EQ(s.MODE, -1);
  EXPECT_EQ(s.LASTON, "01-10-93");
  EXPECT_EQ(s.SYSOP, 1);
  EXPECT_EQ(s.LOGONMINS, 600);
  EXPECT_EQ(s.TIME_LIMIT, 25);  // the smaller of 60 and 45, less 20 minutes on
  EXPECT_EQ(s.DISPLAY, -1);
}

// The first character decides the level: "z" gives 1, "9" gives 53, and "#" or no character at all
// gives 63. The limit is the smaller of the two times less the minutes since logon. From 23:50 to
// 00:10 that is 20 minutes across midnight, so 30 - 20 = 10; a line without times counts from
// 00:00 with nothing allowed, which gives -10.
TEST_F(TextFormatTest, GtuserOddLines) {
  const struct {
    const char* line;
    int32_t level;
    int16_t limit;  // read at 00:10
  } cases[] = {
      {"z ANN ; 1 LOCAL TTY  01-01-93 30 40 23:50", 1, 10},  // logon before midnight
      {"# BOB", 63, -10},                                    // too few blanks
      {"", 63, -10},
      {"9 BOB ; 1 2400 TTY  01-01-93 30 40 00:05", 53, 25},
  };
  for (const auto& c : cases) {
    fp.clock.set({1993, 1, 16, 0, 10, 0, 0});
    read(GETGTUSER, "GTUSER.BBS", std::string(c.line) + "\r\n");
    EXPECT_EQ(s.LEVEL, c.level) << c.line;
    EXPECT_EQ(s.TIME_LIMIT, c.limit) << c.line;
  }
}

// An opening rate of "0" is replaced by the connect rate in the session, so the two fields agree
// here although the file gives them differently.
TEST_F(TextFormatTest, TribbsRoundTrip) {
  read(GETTRIBBS, "TRIBBS.SYS", fixture("TRIBBS.SYS"));
  EXPECT_EQ(s.SYSTEM_FILE, kTribbs);
  EXPECT_EQ(s.SYSOP, 1);
  EXPECT_EQ(s.FIRST, "JOHN");
  EXPECT_EQ(s.EXPERT, "Y");
  EXPECT_EQ(s.GRAPHICS, -1);
  EXPECT_EQ(s.BAUDCONN, "9600");
  EXPECT_EQ(s.BAUDOPEN, "9600");  // "0": the connect rate
  EXPECT_EQ(s.ECC, 0);
  EXPECT_EQ(s.SYSOPNAME, "Sam Sysop");
  EXPECT_EQ(s.LASTON, "01-01-80");
  EXPECT_EQ(s.LOGONMINS, 545);
  s.TIMELEFT = 37;
  EXPECT_EQ(written(PUTTRIBBS, "TRIBBS.SYS"), fixture("TRIBBS.OUT"));
}

TEST_F(TextFormatTest, TribbsConsoleSession) {
  auto in = fixture_lines("TRIBBS.SYS");
  in[12] = "0";
  read(GETTRIBBS, "TRIBBS.SYS", crlf(in));
  EXPECT_EQ(s.BAUDCONN, "LOCAL");
  EXPECT_EQ(s.BAUDOPEN, "LOCAL");
  auto out = lines_of(written(PUTTRIBBS, "TRIBBS.SYS"));
  EXPECT_EQ(out[12], "0");
  EXPECT_EQ(out[13], "0");
}

// Lines past the ones a writer writes (a board's own additions, comments, a
// DOS end-of-file mark) go back byte for byte as the board wrote them.
TEST_F(TextFormatTest, LinesPastTheWrittenOnesGoBackAsRead) {
  const struct {
    Reader reader;
    Reader writer;
    const char* name;
    const char* file;
  } formats[] = {
      {GETDOORSYS, PUTDOORSYS, "DOOR.SYS", "DOOR.SYS"},
      {GETDORINFO, PUTDORINFO, "DORINFO2.DEF", "DORINFO2.DEF"},
      {GETCALLINFO, PUTCALLINFO, "CALLINFO.BBS", "CALLINFO.BBS"},
      {GETUSERINFO, PUTUSERINFO, "USERINFO.DAT", "USERINFO.DAT"},
      {GETSFDOORS, PUTSFDOORS, "SFDOORS.DAT", "SFDOORS.DAT"},
      {GETTRIBBS, PUTTRIBBS, "TRIBBS.SYS", "TRIBBS.SYS"},  // 19 lines with the alias
  };
  // Three kinds of tail: one with blanks at both ends, which stripping would change; one mixing CR
  // LF, a bare LF and an unfinished last line; and a lone Ctrl-Z, which ends the text for the line
  // splitter but still has to be kept.
  const std::string tails[] = {
      "  Jonno  \r\n",
      "; written by the board\r\n\r\n; for node 3\nlast line without its end",
      "\x1a",
  };
  for (const auto& f : formats) {
    // GETUSERINFO cannot run without this file, and the DOOR.SYS row writes to the same name, so
    // it is restored before each read.
    spit(dir / "door.sys", fixture("DOOR.SYS"));  // beside USERINFO.DAT
    read(f.reader, f.name, fixture(f.file));
    s.TIMELEFT = 37;
    // The output without a tail serves as the yardstick: the same fixture and the same TIMELEFT,
    // so the later result may differ from it only by the tail at its end.
    const std::string alone = written(f.writer, f.name);
    for (const std::string& tail : tails) {
      SCOPED_TRACE(std::string(f.name) + " followed by " + dv::testing::visible(tail));
      spit(dir / "door.sys", fixture("DOOR.SYS"));
      read(f.reader, f.name, fixture(f.file) + tail);
      s.TIMELEFT = 37;
      EXPECT_EQ(dv::testing::visible(written(f.writer, f.name)),
                dv::testing::visible(alone + tail));
    }
  }
}

// Every reader takes damaged text without a fault, and each missing file
// stops with error 53 and the reader's number.
TEST_F(TextFormatTest, DamagedAndMissingFiles) {
  const struct {
    Reader reader;
    const char* name;
    int caller;
  } readers[] = {
      {GETCALLINFO, "CALLINFO.BBS", 20}, {GETCHAIN, "CHAIN.TXT", 130},
      {GETSFDOORS, "SFDOORS.DAT", 120},  {GETGTUSER, "GTUSER.BBS", 45},
      {GETTRIBBS, "TRIBBS.SYS", 73},     {GETUSERINFO, "USERINFO.DAT", 75},
  };
  // Far longer than any real line and far too large as a number, so it strains both the line
  // splitting and the conversion.
  const std::string huge(100000, '7');
  const std::string damaged[] = {
      std::string("A\0B\r\n\0\0\r\n", 9), huge, huge + "\n" + huge, "\r", "", "\n\r\n\r"};
  // Must stay in place for the USERINFO.DAT row: without it the reader would stop with 30, the
  // number of the DOOR.SYS step, and not the 75 in the table.
  spit(dir / "door.sys", fixture("DOOR.SYS"));
  for (const auto& r : readers) {
    for (const auto& text : damaged) EXPECT_NO_THROW(read(r.reader, r.name, text)) << r.name;
    std::filesystem::remove(dir / platform::lower(r.name));
    // The reader is called directly from here on, since read() would create the removed file
    // again. ADD_FAILURE, unlike FAIL, lets the remaining readers run.
    s.SYSLOC = dir / r.name;
    try {
      r.reader(s, fp.p);
      ADD_FAILURE() << r.name;
    } catch (const platform::RuntimeError& e) {
      EXPECT_EQ(e.number(), 53) << r.name;
      EXPECT_EQ(e.line(), r.caller) << r.name;
    }
  }
}

}  // namespace
}  // namespace dv::dropfile
