#include "dropfile/formats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dv::dropfile {
namespace {

int code_for(const std::string& path) {
  const DropFormat* f = format_for_path(path);
  return f ? f->code : 0;
}

TEST(DropFileSelection, ByTheEndOfThePath) {
  const struct {
    std::string path;
    int code;  // 0: no format
  } cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", kPcboardSys},
      {"C:\\PCB\\USERS.SYS", kUsersSys},
      {"/home/bbs/node1/door.sys", kDoorSys},
      {"C:\\WC\\CALLINFO.BBS", kCallinfo},
      {"C:\\WWIV\\CHAIN.TXT", kChain},
      {"C:\\RA\\DORINFO1.DEF", kDorinfo},
      {"C:\\RA\\DORINFOA.DEF", kDorinfo},
      {"DORINFO.DEF", kDorinfo},
      {"C:\\SF\\SFDOORS.DAT", kSfdoors},
      {"c:\\wc\\userinfo.dat", kUserinfo},
      {"C:\\GT\\GTUSER.BBS", kGtuser},
      {"C:\\TRI\\TRIBBS.SYS", kTribbs},
      {"C:\\DORINFO\\DOOR.SYS", kDoorSys},
      {"/home/bbs/node2/door32.sys", kDoor32},
      {"C:\\BBS\\XDOOR32.SYS", kDoor32},
      {"C:\\DORINFO\\X.TXT", 0},  // not in the last 12 characters
      {"C:\\BBS\\EXITINFO.BBS", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(code_for(c.path), c.code) << c.path;
}

// What the door and the utility rely on: one row per code, found by its
// code; the utility's answers 0 up without a gap; and a code of no format
// known to nothing.
TEST(DropFormats, OneRowEachAndTheUtilitysAnswersInARow) {
  std::set<int> codes, answers;
  for (const DropFormat& f : drop_formats()) {
    EXPECT_TRUE(codes.insert(f.code).second) << f.name;
    EXPECT_TRUE(answers.insert(f.menu_answer).second) << f.name;
    EXPECT_EQ(&format_coded(f.code), &f) << f.name;
    EXPECT_TRUE(f.known()) << f.name;
  }
  EXPECT_EQ(codes.size(), 11u);
  EXPECT_EQ(*answers.begin(), 0);
  EXPECT_EQ(*answers.rbegin(), static_cast<int>(answers.size()) - 1);

  for (int code : {0, 12, -1}) {
    const DropFormat& none = format_coded(code);
    EXPECT_FALSE(none.known()) << code;
    EXPECT_EQ(none.write, nullptr) << code;
    EXPECT_FALSE(none.sysop_next_flag || none.hands_over_line || none.port_from_configuration);
    EXPECT_EQ(none.hangup_exit_code, 62) << code;
  }
  EXPECT_EQ(menu_line(format_coded(kDoor32)),
            " (10) DOOR32.SYS   --->  All systems supporting DOOR32.SYS");
}

}  // namespace
}  // namespace dv::dropfile
