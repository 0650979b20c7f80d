#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/fakes.h"
#include "tests/testing/tempdir.h"

namespace dv::platform {
namespace {

struct FilesTest : ::testing::Test {
  dv::testing::TempDir scratch;
  const std::string dir = scratch.path().string();
  posix::PosixFiles files;
};

TEST_F(FilesTest, RecordsReadAndWrittenInPlace) {
  const std::string path = dir + "/USERS";
  files.replace(path, "aaaabbbbcccc");
  ASSERT_TRUE(files.write_at(path, 4, "BBBB"));
  std::string all;
  ASSERT_TRUE(files.read(path, all));
  EXPECT_EQ(all, "aaaaBBBBcccc");  // never truncated, bytes around kept

  std::string rec;
  ASSERT_TRUE(files.read_at(path, 8, 4, rec));
  EXPECT_EQ(rec, "cccc");
  ASSERT_TRUE(files.read_at(path, 10, 4, rec));
  EXPECT_EQ(rec, "cc");  // the file ends first
  ASSERT_TRUE(files.read_at(path, 40, 4, rec));
  EXPECT_EQ(rec, "");

  EXPECT_FALSE(files.write_at(dir + "/MISSING", 0, "x"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/MISSING"));
  EXPECT_FALSE(files.read_at(dir + "/MISSING", 0, 4, rec));
}

TEST_F(FilesTest, FindsAPathWhateverItsCase) {
  std::filesystem::create_directories(dir + "/node1");
  files.replace(dir + "/node1/door.sys", "x");
  EXPECT_EQ(find_file(files, dir + "/NODE1/DOOR.SYS"), dir + "/node1/door.sys");
  EXPECT_EQ(find_file(files, dir + "\\Node1\\Door.Sys"), dir + "/node1/door.sys");
  EXPECT_EQ(find_file(files, dir + "/NODE2/DOOR.SYS"), "");
}

// The lookup is the same over the files in memory: the tests' fake finds what
// the real files find.
TEST(FindFile, OverTheFakeAsOverTheRealFiles) {
  testing::FakeFiles fake;
  fake.put("node1/door.sys", "x");
  fake.put("NODE2/Door.Sys", "x");
  fake.put("NODE2/DOOR.SYS", "x");
  const struct {
    const char* path;
    const char* found;
  } cases[] = {
      {"NODE1/DOOR.SYS", "node1/door.sys"},
      {"Node1\\Door.Sys", "node1/door.sys"},
      {"node2/Door.Sys", "NODE2/Door.Sys"},  // of two that match, the exact spelling
      {"node2/DOOR.SYS", "NODE2/DOOR.SYS"},
      {"NODE3/DOOR.SYS", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(find_file(fake, c.path), c.found) << c.path;
}

// A path that exists as spelt, or in the lower case boards write, is found
// without reading a directory, which may hold thousands of entries.
TEST(FindFile, ReadsADirectoryOnlyWhenNoLikelySpellingExists) {
  struct Counting : testing::FakeFiles {
    std::vector<std::string> names_in(const std::string& dir) override {
      listed.push_back(dir);
      return FakeFiles::names_in(dir);
    }
    std::vector<std::string> listed;
  } files;
  files.put("node1/door.sys", "x");
  files.put("node1/Odd.Name", "x");
  EXPECT_EQ(find_file(files, "node1/door.sys"), "node1/door.sys");
  EXPECT_EQ(find_file(files, "NODE1/DOOR.SYS"), "node1/door.sys");
  EXPECT_EQ(files.listed, std::vector<std::string>{});
  EXPECT_EQ(find_file(files, "NODE1/ODD.NAME"), "node1/Odd.Name");
  EXPECT_EQ(files.listed, std::vector<std::string>{"node1/"});
}

// A failed operation says why, the same over the real files and the tests'
// fake: the result carries the system's reason.
TEST_F(FilesTest, FailuresCarryTheSystemsReasonOverTheRealFilesAndTheFake) {
  posix::PosixFiles real{dir};
  testing::FakeFiles fake;
  std::filesystem::create_directory(scratch.path() / "NODE1");
  fake.make_directory("NODE1");
  std::string out;
  for (Files* files : {static_cast<Files*>(&real), static_cast<Files*>(&fake)}) {
    const struct {
      const char* what;
      FileResult result;
      int reason;
    } cases[] = {
        {"read of a missing file", files->read("USERS.DAT", out), ENOENT},
        {"read of a record of a missing file", files->read_at("USERS.DAT", 0, 4, out), ENOENT},
        {"record written into a missing file", files->write_at("USERS.DAT", 0, "x"), ENOENT},
        {"missing file removed", files->remove("USERS.DAT"), ENOENT},
        {"append to a directory", files->append("NODE1", "x"), EISDIR},
    };
    for (const auto& c : cases) {
      EXPECT_FALSE(c.result.ok()) << c.what;
      EXPECT_EQ(c.result.reason(), c.reason) << c.what;
    }
  }
  EXPECT_EQ(FileResult::failed(0).reason(), EIO);  // a failure always has a reason
}

// In a child process whose files may not grow past 16 bytes (a full disk):
// a rewrite reports "Disk Full", an append is taken back, and the old file
// stays as it was with nothing left beside it. Exits with the number of the
// first check that fails, 0 when all hold.
int full_disk_checks(const std::string& dir) {
  posix::PosixFiles files;
  const std::string path = dir + "/MESSAGES.DAT";
  files.replace(path, "old letters\r\n");
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {16, 16};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
  try {
    files.replace(path, std::string(40, 'x'));
    return 2;
  } catch (const RuntimeError& e) {
    if (e.number() != 61) return 3;
  }
  if (files.append(path, "a letter cut short\r\n")) return 4;
  std::string all;
  if (!files.read(path, all) || all != "old letters\r\n") return 5;
  auto entries = std::filesystem::directory_iterator(dir);
  if (std::distance(begin(entries), end(entries)) != 1) return 6;
  return 0;
}

TEST_F(FilesTest, AFullDiskLeavesTheOldFileWhole) {
  EXPECT_EXIT(std::exit(full_disk_checks(dir)), ::testing::ExitedWithCode(0), "");
}

struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// A board's drop file stays the board's: the same inode (a hard link and a
// symbolic link to it still see the new content), its mode, and the length
// of the new content whether that is shorter or longer.
TEST_F(FilesTest, ARewriteInPlaceKeepsTheFile) {
  const std::string path = dir + "/DOOR.SYS";
  files.replace(path, "COM1:\r\n19200\r\nJOHN DOE\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(::link(path.c_str(), (dir + "/linked").c_str()), 0);
  ASSERT_EQ(::symlink(path.c_str(), (dir + "/door.sys").c_str()), 0);
  const struct stat before = stat_of(path);
  for (const std::string& contents : {std::string("COM1:\r\n"), std::string(5000, 'x'), std::string()}) {
    files.rewrite(dir + "/door.sys", contents);
    const struct stat after = stat_of(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    std::string all;
    ASSERT_TRUE(files.read(dir + "/linked", all));
    EXPECT_EQ(all, contents);
  }
  auto entries = std::filesystem::directory_iterator(dir);
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 3);  // nothing left beside it
}

// In a child whose files may not grow past 16 bytes: a rewrite in place that
// fails part-way, or that needs more room than there is, reports "Disk Full"
// and leaves the old bytes. Exits with the number of the first check that
// fails, 0 when all hold.
int short_write_checks(const std::string& dir) {
  posix::PosixFiles files;
  const std::string path = dir + "/DOOR.SYS";
  const std::string old = "COM1:\r\n19200\r\nJOHN DOE\r\n60\r\n";  // past the limit already
  files.replace(path, old);
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {16, 16};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
  // The same length: the first 16 bytes go out before the write fails.
  // Longer: the room cannot be had, nothing is written at all.
  for (const std::string& contents : {std::string(old.size(), 'x'), std::string(80, 'y')}) {
    try {
      files.rewrite(path, contents);
      return 2;
    } catch (const RuntimeError& e) {
      if (e.number() != 61 || e.file() != path || e.system_error() != EFBIG) return 3;
    }
    std::string all;
    if (!files.read(path, all) || all != old) return 4;
  }
  return 0;
}

TEST_F(FilesTest, AShortWriteInPlaceLeavesTheOldBytes) {
  EXPECT_EXIT(std::exit(short_write_checks(dir)), ::testing::ExitedWithCode(0), "");
}

// New files take the usual mode less the umask, so a game directory a group
// shares (umask 002) stays writable by the group; a replaced file keeps the
// mode and group it had whatever the umask.
TEST_F(FilesTest, NewFilesHonourTheUmaskAndReplacedOnesKeepModeAndGroup) {
  const mode_t saved = ::umask(0);
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{002, 0664}, {022, 0644}, {077, 0600}}) {
    ::umask(mask);
    const std::string name = dir + "/NEW" + std::to_string(mask);
    files.replace(name, "x");
    EXPECT_EQ(stat_of(name).st_mode & 07777, mode) << "replaced, umask " << mask;
    ASSERT_TRUE(files.append(name + ".LOG", "x"));
    EXPECT_EQ(stat_of(name + ".LOG").st_mode & 07777, mode) << "appended, umask " << mask;
  }
  ::umask(022);
  const std::string users = dir + "/USERS.DAT";
  files.replace(users, "old");
  ASSERT_EQ(::chmod(users.c_str(), 0660), 0);
  // A group of the user's other than his own, where he has one (root may
  // give the file any group).
  gid_t group = ::getegid();
  if (::geteuid() == 0) {
    group = 4321;
  } else {
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i)
      if (groups[i] != group) group = groups[i];
  }
  ASSERT_EQ(::chown(users.c_str(), static_cast<uid_t>(-1), group), 0);
  files.replace(users, "new");
  EXPECT_EQ(stat_of(users).st_mode & 07777, 0660u);
  EXPECT_EQ(stat_of(users).st_gid, group);
  ::umask(saved);
}

// Whatever stands at a file's name that is not a regular file is refused at
// once, by every way of opening it: nothing waits on a FIFO without a
// writer or reader (the game lock may be held meanwhile), reads a device or
// writes into a directory.
TEST_F(FilesTest, OnlyRegularFilesAreOpened) {
  ASSERT_EQ(::mkfifo((dir + "/FIFO").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/DIR");
  ASSERT_EQ(::symlink("/dev/null", (dir + "/DEVICE").c_str()), 0);
  const struct {
    const char* name;
    int reason;
  } cases[] = {{"FIFO", ENXIO}, {"DIR", EISDIR}, {"DEVICE", ENXIO}};
  testing::FakeClock clock;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    std::string bytes;
    errno = 0;
    EXPECT_FALSE(files.read(path, bytes));
    EXPECT_EQ(errno, c.reason);
    EXPECT_FALSE(files.read_at(path, 0, 4, bytes));
    errno = 0;
    EXPECT_FALSE(files.append(path, "x"));
    EXPECT_EQ(errno, c.reason);
    EXPECT_FALSE(files.write_at(path, 0, "x"));
    for (auto write : {&Files::replace, &Files::rewrite}) {
      try {
        (files.*write)(path, "x");
        ADD_FAILURE() << "written";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_EQ(e.system_error(), c.reason);
      }
    }
    EXPECT_THROW(files.lock(path, clock, std::chrono::milliseconds(0)), RuntimeError);
  }
  EXPECT_EQ(std::filesystem::status(dir + "/FIFO").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/DIR"));
}

// A symbolic link that belongs to the owner of its directory (the sysop's,
// the board's) is read and written at its target: a replace leaves the link
// a link and the target holding the new bytes. A link anybody else made is
// refused, its target untouched.
TEST_F(FilesTest, SymbolicLinksOfTheDirectorysOwnerAreFollowed) {
  std::filesystem::create_directory(dir + "/shared");
  const std::string target = dir + "/shared/USERS.DAT";
  files.replace(target, "old");
  const std::string link = dir + "/USERS.DAT";
  ASSERT_EQ(::symlink("shared/USERS.DAT", link.c_str()), 0);
  files.replace(link, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  std::string bytes;
  ASSERT_TRUE(files.read(link, bytes));
  EXPECT_EQ(bytes, "new");
  ASSERT_TRUE(files.append(link, "er"));
  ASSERT_TRUE(files.read(target, bytes));
  EXPECT_EQ(bytes, "newer");
  auto entries = std::filesystem::directory_iterator(dir + "/shared");
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);  // no temporary left

  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link another owner";
  ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);
  errno = 0;
  EXPECT_FALSE(files.read(link, bytes));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_FALSE(files.append(link, "x"));
  EXPECT_THROW(files.replace(link, "planted"), RuntimeError);
  EXPECT_THROW(files.rewrite(link, "planted"), RuntimeError);
  ASSERT_TRUE(files.read(target, bytes));
  EXPECT_EQ(bytes, "newer");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A board that removed its drop file is done with it: the write-back does
// not make it again.
TEST_F(FilesTest, ARewriteDoesNotMakeAMissingFile) {
  try {
    files.rewrite(dir + "/DOOR.SYS", "COM1:\r\n");
    FAIL() << "rewritten";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.system_error(), ENOENT);
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/DOOR.SYS"));
}

// What a writer killed part-way left is swept; nothing else is touched.
TEST_F(FilesTest, SweepRemovesOnlyLeftTemporaryFiles) {
  for (const char* name : {".dvtmpAb3xYz", ".dvtmp123456", ".dvtmpshort", "USERS.DAT", ".hidden"})
    ASSERT_TRUE(files.append(dir + "/" + name, "x"));
  std::filesystem::create_directory(dir + "/.dvtmpFolder");
  files.sweep_temporary_files(dir);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".dvtmpFolder", ".dvtmpshort", ".hidden",
                                            "USERS.DAT"}));
}

// Files held in a game directory other than the current one: every relative
// name is taken there (and only there), absolute ones stay as they are, and
// names found or reported are spelt as the program spelt them.
TEST_F(FilesTest, RelativeNamesAreTakenInTheGameDirectory) {
  posix::PosixFiles game(dir);
  const std::string name = "DVGAMEDIR.TST";
  game.replace(name, "aaaa");
  EXPECT_TRUE(std::filesystem::exists(dir + "/" + name));
  EXPECT_FALSE(std::filesystem::exists(name));  // nothing in the current directory
  ASSERT_TRUE(game.write_at(name, 1, "b"));
  ASSERT_TRUE(game.append(name, "c"));
  std::string bytes;
  ASSERT_TRUE(game.read_at(name, 0, 5, bytes));
  EXPECT_EQ(bytes, "abaac");
  ASSERT_TRUE(game.read(dir + "/" + name, bytes));  // an absolute path is itself
  EXPECT_EQ(bytes, "abaac");

  std::filesystem::create_directory(dir + "/node1");
  ASSERT_TRUE(game.append("node1/Door.Sys", "COM0:\r\n"));
  game.rewrite("node1/Door.Sys", "COM1:\r\n");
  EXPECT_EQ(find_file(game, "NODE1\\DOOR.SYS"), "node1/Door.Sys");
  std::vector<std::string> names = game.names_in("");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", name, "node1"}));

  try {
    game.replace("missing/USERS.DAT", "x");
    FAIL() << "replaced into a missing directory";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 75);
    EXPECT_EQ(e.file(), "missing/USERS.DAT");
    EXPECT_EQ(e.system_error(), ENOENT);
  }

  testing::FakeClock clock;
  {
    FileLock lock = game.lock("DV.LCK", clock, std::chrono::milliseconds(0));
    EXPECT_TRUE(std::filesystem::exists(dir + "/DV.LCK"));
    EXPECT_THROW(posix::PosixFiles(dir).lock("DV.LCK", clock, std::chrono::milliseconds(0)),
                 LockBusy);
  }
  game.lock("DV.LCK", clock, std::chrono::milliseconds(0));  // given back
  ASSERT_TRUE(game.append(".dvtmpAb3xYz", "x"));
  game.sweep_temporary_files("");
  EXPECT_FALSE(game.exists(".dvtmpAb3xYz"));
  EXPECT_TRUE(game.remove(name));
  EXPECT_FALSE(std::filesystem::exists(dir + "/" + name));
}

}  // namespace
}  // namespace dv::platform
