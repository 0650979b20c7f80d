#include "platform/file_lock.h"

#include "platform/posix/posix_files.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/posix/posix_clock.h"
#include "platform/posix/signals.h"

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
  EXPECT_EQ(clock.total_slept(), milliseconds(30000));  // the whole bound, no more
}

// The machine's clock, counting the times anything slept on it.
class CountingClock : public posix::PosixClock {
 public:
  void sleep(milliseconds duration) override {
    ++sleeps;
    PosixClock::sleep(duration);
  }
  int sleeps = 0;
};

std::chrono::nanoseconds since_boot() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

// What a waiter reports through its pipe.
struct Grant {
  int64_t at_ns = 0;  // when it got the lock
  int sleeps = -1;    // how often it slept on its clock meanwhile
};

TEST_F(FileLockTest, EveryWaiterIsWokenWhenTheLockIsGivenUpWithoutPolling) {
  constexpr int kWaiters = 8;
  constexpr milliseconds kHold(20);
  int go[2], report[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(report), 0);
  std::vector<pid_t> waiters;
  for (int i = 0; i < kWaiters; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      ::close(report[0]);
      char c;
      if (::read(go[0], &c, 1) != 1) ::_exit(2);
      CountingClock real;
      posix::PosixFiles mine(dir.path());
      Grant grant;
      try {
        FileLock lock = mine.lock(path, real, std::chrono::seconds(30));
        grant = {since_boot().count(), real.sleeps};
        std::this_thread::sleep_for(kHold);  // a rewrite
      } catch (const LockBusy&) {
        grant.at_ns = -1;
      }
      if (::write(report[1], &grant, sizeof grant) != sizeof grant) ::_exit(3);
      ::_exit(0);
    }
    waiters.push_back(pid);
  }
  ::close(go[0]);
  ::close(report[1]);
  std::vector<Grant> grants;
  std::chrono::nanoseconds freed{};
  {
    testing::LockHolder other(dir / path);  // taken before any waiter starts
    for (int i = 0; i < kWaiters; ++i) ASSERT_EQ(::write(go[1], "g", 1), 1);
    std::this_thread::sleep_for(milliseconds(300));  // all of them waiting by now
    freed = since_boot();
  }
  Grant grant;
  while (::read(report[0], &grant, sizeof grant) == sizeof grant) grants.push_back(grant);
  for (pid_t pid : waiters) ::waitpid(pid, nullptr, 0);
  ::close(go[1]);
  ::close(report[0]);

  ASSERT_EQ(grants.size(), static_cast<size_t>(kWaiters));
  int64_t last = 0;
  for (const Grant& g : grants) {
    EXPECT_GE(g.at_ns, freed.count()) << "a waiter got the lock while it was held";
    EXPECT_EQ(g.sleeps, 0) << "a waiter slept on its clock and tried again";
    last = std::max(last, g.at_ns);
  }
  // One after another, each as soon as the one before gave it up: about
  // kWaiters holds in all (loosely bounded: the machine may be busy).
  EXPECT_LT(std::chrono::nanoseconds(last) - freed, kWaiters * kHold + std::chrono::seconds(2));
}

TEST_F(FileLockTest, TheRealWaitEndsAtItsBoundThroughAHangUpSignal) {
  // In a child: the hang-up handling is the whole process's.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    testing::LockHolder other(dir / path);
    posix::watch_hangup_signals();
    posix::PosixClock real;
    const pthread_t self = ::pthread_self();
    std::thread hang_up([self] {
      std::this_thread::sleep_for(milliseconds(100));
      ::pthread_kill(self, SIGHUP);
    });
    const auto start = std::chrono::steady_clock::now();
    int code = 0;
    try {
      FileLock lock = files.lock(path, real, milliseconds(500));
      code = 10;  // taken while held
    } catch (const LockBusy&) {
      const auto waited = std::chrono::steady_clock::now() - start;
      if (waited < milliseconds(500)) code = 11;  // cut short
      if (waited > milliseconds(2500)) code = 12;  // past the bound
      if (!posix::hangup_signalled()) code = 13;
    }
    hang_up.join();
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The machine's clock running a hundred times fast, as a sped-up clock in the
// end-to-end tests does.
class FastClock : public posix::PosixClock {
 public:
  milliseconds monotonic() const override { return PosixClock::monotonic() * 100; }
};

TEST_F(FileLockTest, TheThirtySecondBoundIsTheClocksWhileTheKernelWaits) {
  testing::LockHolder other(dir / path);
  FastClock fast;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(files.lock(path, fast, std::chrono::seconds(30)), LockBusy);
  // 30 s of the clock are 0.3 s of the machine's; it is looked at once a
  // second while the kernel waits.
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(300));
  EXPECT_LT(waited, milliseconds(5000));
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
