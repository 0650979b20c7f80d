#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "tests/testing/tempdir.h"

namespace dv::platform {
namespace {

struct FilesTest : ::testing::Test {
  dv::testing::TempDir scratch{dv::testing::TempDir::kScratch};
  const std::string dir = scratch.path().string();
};

TEST_F(FilesTest, RecordsReadAndWrittenInPlace) {
  const std::string path = dir + "/USERS";
  replace_file(path, "aaaabbbbcccc");
  ASSERT_TRUE(write_at(path, 4, "BBBB"));
  std::string all;
  ASSERT_TRUE(read_file(path, all));
  EXPECT_EQ(all, "aaaaBBBBcccc");  // never truncated, bytes around kept

  std::string rec;
  ASSERT_TRUE(read_at(path, 8, 4, rec));
  EXPECT_EQ(rec, "cccc");
  ASSERT_TRUE(read_at(path, 10, 4, rec));
  EXPECT_EQ(rec, "cc");  // the file ends first
  ASSERT_TRUE(read_at(path, 40, 4, rec));
  EXPECT_EQ(rec, "");

  EXPECT_FALSE(write_at(dir + "/MISSING", 0, "x"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/MISSING"));
  EXPECT_FALSE(read_at(dir + "/MISSING", 0, 4, rec));
}

TEST_F(FilesTest, FindsAPathWhateverItsCase) {
  std::filesystem::create_directories(dir + "/node1");
  replace_file(dir + "/node1/door.sys", "x");
  EXPECT_EQ(find_file(dir + "/NODE1/DOOR.SYS"), dir + "/node1/door.sys");
  EXPECT_EQ(find_file(dir + "\\Node1\\Door.Sys"), dir + "/node1/door.sys");
  EXPECT_EQ(find_file(dir + "/NODE2/DOOR.SYS"), "");
}

// In a child process whose files may not grow past 16 bytes (a full disk):
// a rewrite reports "Disk Full", an append is taken back, and the old file
// stays as it was with nothing left beside it. Exits with the number of the
// first check that fails, 0 when all hold.
int full_disk_checks(const std::string& dir) {
  const std::string path = dir + "/MESSAGES.DAT";
  replace_file(path, "old letters\r\n");
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {16, 16};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
  try {
    replace_file(path, std::string(40, 'x'));
    return 2;
  } catch (const RuntimeError& e) {
    if (e.number() != 61) return 3;
  }
  if (append_file(path, "a letter cut short\r\n")) return 4;
  std::string all;
  if (!read_file(path, all) || all != "old letters\r\n") return 5;
  auto entries = std::filesystem::directory_iterator(dir);
  if (std::distance(begin(entries), end(entries)) != 1) return 6;
  return 0;
}

TEST_F(FilesTest, AFullDiskLeavesTheOldFileWhole) {
  EXPECT_EXIT(std::exit(full_disk_checks(dir)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace dv::platform
