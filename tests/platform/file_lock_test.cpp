/*
 * Checks taking, waiting for and giving back a lock file in a temporary directory. Waiting runs on
 * a fake clock, so the time slept can be compared exactly and a bound of thirty seconds costs none
 * of them. A lock is held by its object, and a second request is refused until that object is
 * released or destroyed.
 */
#include "platform/file_lock.h"

#include "platform/posix/posix_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/testing/fakes.h"
#include "tests/testing/lock_holder.h"
#include "tests/testing/tempdir.h"

namespace dv::platform {
namespace {

using std::chrono::milliseconds;

class FileLockTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::FakeClock clock;
  posix::PosixFiles files{dir.path()};
  const std::string path = "DV.LCK";
};

TEST_F(FileLockTest, IsCreatedTakenAndGivenBack) {
  {
    FileLock lock = files.lock(path, clock, milliseconds(1000));
    EXPECT_TRUE(std::filesystem::exists(dir / path));
    EXPECT_EQ(clock.total_slept(), milliseconds(0));  // free: taken at once
    // A second open of the file is a second holder, even in this process.
    EXPECT_THROW(files.lock(path, clock, milliseconds(200)), LockBusy);
    // Ownership moves with the object; the lock must stay held through the new one, and both are
    // gone at the end of the block.
    FileLock moved = std::move(lock);
    EXPECT_THROW(files.lock(path, clock, milliseconds(200)), LockBusy);
  }
  milliseconds before = clock.total_slept();
  FileLock again = files.lock(path, clock, milliseconds(200));
  EXPECT_EQ(clock.total_slept(), before);
  again.release();
  // Taken while "again" is still in scope, so release() itself must free the lock, not just the
  // destructor.
  FileLock third = files.lock(path, clock, milliseconds(200));
}

TEST_F(FileLockTest, WaitsTheWholeBoundForAnotherProcessThenGivesUp) {
  testing::LockHolder other(dir / path);
  try {
    FileLock lock = files.lock(path, clock, milliseconds(30000));
    FAIL() << "the lock was taken while another process held it";
  } catch (const LockBusy& e) {
    EXPECT_EQ(e.number(), 24);  // "Device Timeout"
  }
  EXPECT_EQ(clock.total_slept(), milliseconds(30000));  // waited, in steps, no more
}

TEST_F(FileLockTest, AFileThatCannotBeMadeIsAnAccessError) {
  try {
    // The directory does not exist, so the lock file cannot be created; this must not be reported
    // as a lock someone else holds.
    FileLock lock = files.lock("no/such/dir/DV.LCK", clock, milliseconds(100));
    FAIL();
  } catch (const LockBusy&) {
    FAIL() << "not a busy lock";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 75);
  }
}

}  // namespace
}  // namespace dv::platform
