// Files handed to a mailer's directories: whole under their name, no
// temporary left behind, and each directory that failed named.
#include "platform/posix/posix_spool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/testing/tempdir.h"

namespace dv::platform {
namespace {

namespace fs = std::filesystem;

TEST(Spool, WritesEveryCopyAndNamesTheDirectoriesThatFailed) {
  dv::testing::TempDir dir;
  std::vector<std::string> dirs;
  for (int i = 0; i < 40; ++i) {
    dirs.push_back(dir / ("box" + std::to_string(i)));
    fs::create_directory(dirs.back());
  }
  dir.put("box3/P.dvl", "old");
  dirs.push_back(dir / "missing");
  std::vector<SpoolFailure> failed = posix::PosixSpool().write_everywhere(dirs, "P.dvl", "packet");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].directory, dir / "missing");
  EXPECT_EQ(failed[0].error, 75);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dir.get("box" + std::to_string(i) + "/P.dvl"), "packet");
    EXPECT_EQ(std::distance(fs::directory_iterator(dirs[i]), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace dv::platform
