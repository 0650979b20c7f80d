#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace dv::platform {
namespace {

struct FilesTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dvfilesXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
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

}  // namespace
}  // namespace dv::platform
