// A replace writes a temporary file in the same directory, flushes it and
// renames it over the old one, then flushes the directory. The lock is
// flock(2) on a descriptor of its own: it belongs to this open of the file, so
// two holders conflict whether they are two processes or two objects of one,
// and the kernel drops it when the process dies, so a killed session never
// leaves the game locked. A waiter blocks in the kernel and is woken when
// the lock is given up; a timer of its own has it look at its clock once a
// second, so that the wait ends at its bound. The
// lock file is opened read-only: flock needs no write access, so nodes whose
// users may only read it still lock.
//
// Every file is opened through open_file(): only a regular file is taken (a
// directory, a FIFO or a device is refused before anything could wait on
// it), and a symbolic link at a file's name is followed only when it belongs
// to the owner of the directory it lies in (the sysop's link in the game
// directory, the board's in its node directory); the file is then read and
// written at its target, which a replace renames the new file over, so the
// link stays a link. Any other link is refused.
#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/errors.h"

namespace dv::platform::posix {

namespace {

constexpr std::chrono::milliseconds kRetry{50};

// The mode a new file is created with; the umask takes its bits away.
constexpr mode_t kNewFileMode = 0666;
// Temporary files of replace(): the prefix and six letters.
constexpr std::string_view kTempPrefix = ".dvtmp";
constexpr size_t kTempLetters = 6;

int open_retry(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The reason a file that is not a regular one is refused with.
int not_regular(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : ENXIO; }

// Where the file named `path` is opened: `path` itself, or the target of the
// symbolic link there when the link belongs to the owner of its directory.
// False, with errno ELOOP, for any other link.
bool resolve(const std::string& path, std::string& real) {
  real = path;
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
  struct stat dir;
  if (::stat(directory_of(path).c_str(), &dir) != 0 || dir.st_uid != link.st_uid) {
    errno = ELOOP;
    return false;
  }
  std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr),
                                                     &std::free);
  // A dangling link is followed where it points: a file created there.
  if (!target) {
    std::string to(static_cast<size_t>(link.st_size) + 1, '\0');
    ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n <= 0) return false;
    to.resize(static_cast<size_t>(n));
    real = to[0] == '/' ? to : directory_of(path) + "/" + to;
    return true;
  }
  real = target.get();
  return true;
}

// Opens the regular file `path` (see the top of this file), without waiting
// on whatever else may stand at its name; -1 with errno set when it cannot.
int open_file(const std::string& path, int flags, mode_t mode = 0) {
  std::string real;
  if (!resolve(path, real)) return -1;
  struct stat st;
  if (::lstat(real.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : not_regular(st);
    return -1;
  }
  int fd = open_retry(real, flags | O_NOFOLLOW | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = not_regular(st);
  }
  if (err == 0) return fd;
  ::close(fd);
  errno = err;
  return -1;
}

// Creates a new temporary file in `dir` with the usual mode less the umask
// (so a group's shared directory stays shared); its name goes to `name`.
int create_temporary(const std::string& dir, std::string& name) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 draw(std::random_device{}() ^
                              static_cast<uint64_t>(::getpid()) << 32 ^
                              static_cast<uint64_t>(std::chrono::steady_clock::now()
                                                        .time_since_epoch()
                                                        .count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = dir + "/" + std::string(kTempPrefix);
    for (size_t i = 0; i < kTempLetters; ++i) name += kLetters[draw() % (sizeof kLetters - 1)];
    int fd = open_retry(name, O_WRONLY | O_CREAT | O_EXCL, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file `fd` the owner (where the system allows it), the group
// (where the user belongs to it) and then the mode of the file `old`.
void keep_owner_and_mode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not of that group: the file keeps the user's own, the mode still kept.
    }
  }
  ::fchmod(fd, old.st_mode & 07777);
}

// The failure the call just made reports in errno.
FileResult failure() { return FileResult::failed(errno); }

// Closes `fd` and hands `result` on (a failure already decided stays it).
FileResult closing(int fd, FileResult result) {
  ::close(fd);
  return result;
}

// Flushes directory `dir`, so that a rename in it lasts through a power cut.
void sync_directory(const std::string& dir) {
  int fd = open_retry(dir, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

// Reads up to `size` bytes of `fd` from `offset` into `out`, which ends up
// holding what was there; false on a read error.
bool read_from(int fd, off_t offset, size_t size, std::string& out) {
  out.assign(size, '\0');
  size_t got = 0;
  bool ok = true;
  while (got < size) {
    ssize_t n = ::pread(fd, out.data() + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return ok;
}

// Writes `data` into `fd` from `offset`; `written` tells how far it got.
bool write_from(int fd, off_t offset, std::string_view data, size_t& written) {
  written = 0;
  while (written < data.size()) {
    ssize_t n = ::pwrite(fd, data.data() + written, data.size() - written,
                         offset + static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Cuts the file open as `fd` back to `size` bytes, as far as it can.
void cut_back(int fd, off_t size) {
  while (::ftruncate(fd, size) != 0 && errno == EINTR) {
  }
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The descriptor a held lock keeps open; closing the only descriptor of this
// open drops the lock.
struct HeldLock : FileLock::Held {
  explicit HeldLock(int fd_in) : fd(fd_in) {}
  ~HeldLock() override {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

// The signal of the lock wait's timer. Its handler does nothing: the signal
// is there to interrupt the blocked flock() when the wait's bound is reached.
int lock_timer_signal() { return SIGRTMIN + 2; }

extern "C" void lock_timer_rang(int) {}

// A timer of the calling thread that interrupts a blocking call every
// `every`. For its life the timer's signal is caught (without SA_RESTART) and
// open in this thread; both are put back when it ends.
class LockTimer {
 public:
  explicit LockTimer(std::chrono::milliseconds every) {
    struct sigaction catch_it {};
    catch_it.sa_handler = lock_timer_rang;
    sigemptyset(&catch_it.sa_mask);
    ::sigaction(lock_timer_signal(), &catch_it, &old_action_);
    sigset_t open;
    sigemptyset(&open);
    sigaddset(&open, lock_timer_signal());
    ::pthread_sigmask(SIG_UNBLOCK, &open, &old_mask_);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = lock_timer_signal();
    event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
    created_ = ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
    if (!created_) return;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(every.count() / 1000);
    when.it_value.tv_nsec = static_cast<long>(every.count() % 1000) * 1000000L;
    when.it_interval = when.it_value;
    armed_ = ::timer_settime(timer_, 0, &when, nullptr) == 0;
  }
  ~LockTimer() {
    // A signal of the timer that already fired is delivered, to the handler
    // that does nothing, on the way out of this call.
    if (created_) ::timer_delete(timer_);
    ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    ::sigaction(lock_timer_signal(), &old_action_, nullptr);
  }
  LockTimer(const LockTimer&) = delete;
  LockTimer& operator=(const LockTimer&) = delete;

  bool armed() const { return armed_; }

 private:
  struct sigaction old_action_ {};
  sigset_t old_mask_{};
  timer_t timer_{};
  bool created_ = false;
  bool armed_ = false;
};

// How often a waiter for the lock looks at its clock.
constexpr std::chrono::milliseconds kLockLook{1000};

// Waits in the kernel for the exclusive lock on `fd`, for at most `wait` of
// `clock`: the waiter is woken the moment the lock is free (the kernel hands
// it to its waiters one by one). A timer interrupts the wait once a second to
// look at the clock, so the bound is the clock's however fast it runs. A
// hang-up signal meanwhile runs its handler (the session sees the carrier
// gone at its next look) and the wait goes on to the bound. No time at all is
// one look. False with `err` EWOULDBLOCK when the lock stayed taken, another
// errno when it could not be taken at all.
bool wait_for_lock(int fd, const Clock& clock, std::chrono::milliseconds wait, int& err) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) break;
  }
  err = errno;
  if (err != EWOULDBLOCK || wait <= std::chrono::milliseconds(0)) return false;
  const std::chrono::milliseconds start = clock.monotonic();
  auto over = [&] { return clock.monotonic() - start >= wait; };
  LockTimer timer(std::min(wait, kLockLook));
  if (!timer.armed()) {
    // No timer to be had: the lock is looked at again every little while.
    while (!over()) {
      ::poll(nullptr, 0, static_cast<int>(kRetry.count()));
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno != EWOULDBLOCK && errno != EINTR) {
        err = errno;
        return false;
      }
    }
    return false;
  }
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) return true;
    if (errno != EINTR) {
      err = errno;
      return false;
    }
    if (over()) {
      // The bound passed; the lock may have come free at the same moment.
      return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
  }
}

}  // namespace

std::string PosixFiles::at(const std::string& path) const {
  if (dir_.empty() || path.empty() || path[0] == '/') return path;
  return (dir_ / path).string();
}

std::string PosixFiles::directory(const std::string& dir) const {
  if (dir.empty()) return dir_.empty() ? "." : dir_.string();
  return at(dir);
}

void PosixFiles::replace(const std::string& path, std::string_view contents) {
  std::string real;
  if (!resolve(at(path), real)) throw RuntimeError(Error::kPathFileAccessError, 0, path, errno);
  struct stat old;
  const bool replacing = ::lstat(real.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode))
    throw RuntimeError(Error::kPathFileAccessError, 0, path,
                       S_ISLNK(old.st_mode) ? ELOOP : not_regular(old));
  const std::string dir = directory_of(real);
  std::string temp;
  int fd = create_temporary(dir, temp);
  if (fd < 0) {
    const int err = errno;
    throw RuntimeError(write_error(err), 0, path, err);
  }
  if (replacing) keep_owner_and_mode(fd, old);
  bool ok = write_all(fd, contents) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), real.c_str()) != 0) {
    if (ok) err = errno;
    ::unlink(temp.c_str());
    throw RuntimeError(write_error(err), 0, path, err);
  }
  sync_directory(dir);
}

void PosixFiles::move_over(const std::string& from, const std::string& to) {
  const std::string source = at(from), target = at(to);
  struct stat old;
  if (::stat(target.c_str(), &old) == 0) {
    int fd = open_retry(source, O_RDONLY, 0);
    if (fd >= 0) {
      keep_owner_and_mode(fd, old);
      ::close(fd);
    }
  }
  if (::rename(source.c_str(), target.c_str()) != 0) {
    const int err = errno;
    throw RuntimeError(Error::kPathFileAccessError, 0, to, err);
  }
  sync_directory(directory_of(target));
}

void PosixFiles::rewrite(const std::string& path, std::string_view contents) {
  // Read and write, so that the old bytes can be put back after a failure;
  // a file the door may write but not read is still rewritten. A file that
  // is gone (the board removed it) is not made again.
  int fd = open_file(at(path), O_RDWR);
  if (fd < 0 && errno == EACCES) fd = open_file(at(path), O_WRONLY);
  if (fd < 0) {
    const int err = errno;
    throw RuntimeError(err == ENOENT ? Error::kFileNotFound : write_error(err), 0, path, err);
  }
  auto fail = [&](int err) {
    ::close(fd);
    throw RuntimeError(write_error(err), 0, path, err);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) fail(errno);
  const off_t old_size = st.st_size;
  std::string old;
  const bool readable = read_from(fd, 0, static_cast<size_t>(old_size), old) &&
                        old.size() == static_cast<size_t>(old_size);
  const off_t size = static_cast<off_t>(contents.size());
  // A disk too full for the longer content says so before a byte changes.
  if (size > old_size) {
    int r;
    while ((r = ::fallocate(fd, 0, 0, size)) != 0 && errno == EINTR) {
    }
    if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
      const int err = errno;
      cut_back(fd, old_size);
      fail(err);
    }
  }
  size_t written = 0;
  bool ok = write_from(fd, 0, contents, written);
  int err = errno;
  if (ok) {
    while (::ftruncate(fd, size) != 0) {
      if (errno == EINTR) continue;
      ok = false;
      err = errno;
      break;
    }
  }
  if (!ok) {
    // Back to the old bytes over the stretch that was overwritten.
    if (readable) {
      size_t put = 0;
      write_from(fd, 0, std::string_view(old).substr(0, std::min(written, old.size())), put);
    }
    cut_back(fd, old_size);
    fail(err);
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int e = errno;
    throw RuntimeError(write_error(e), 0, path, e);
  }
}

void PosixFiles::sweep_temporary_files(const std::string& dir_in) {
  const std::string dir = directory(dir_in);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.size() == kTempPrefix.size() + kTempLetters &&
        name.substr(0, kTempPrefix.size()) == kTempPrefix)
      stale.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : stale) {
    const std::string full = dir + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
  }
}

bool PosixFiles::exists(const std::string& path) {
  struct stat st;
  return ::stat(at(path).c_str(), &st) == 0;
}

std::vector<std::string> PosixFiles::names_in(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(directory(dir).c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

FileResult PosixFiles::read(const std::string& path, std::string& contents) {
  int fd = open_file(at(path), O_RDONLY);
  if (fd < 0) return failure();
  contents.clear();
  // The bytes go straight into the string, sized for the whole file at
  // once: no buffer on the stack, no copies as the string grows, no room
  // held past the end.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    contents.reserve(static_cast<size_t>(st.st_size) + 1);  // + 1: the read that finds the end
  for (;;) {
    const size_t have = contents.size();
    const size_t room = contents.capacity() > have ? contents.capacity() - have
                                                   : std::max<size_t>(4096, have);
    contents.resize(have + room);
    ssize_t n = ::read(fd, contents.data() + have, room);
    contents.resize(have + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return closing(fd, failure());
    }
    if (n == 0) break;
  }
  ::close(fd);
  return {};
}

FileResult PosixFiles::append(const std::string& path, std::string_view bytes) {
  int fd = open_file(at(path), O_WRONLY | O_CREAT | O_APPEND, kNewFileMode);
  if (fd < 0) return failure();
  // An append cut short (the disk filled part-way) is taken back, so that the
  // file never ends in half a record.
  struct stat st;
  const bool sized = ::fstat(fd, &st) == 0;
  // On the disk before the caller is told it was written.
  if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
    const FileResult failed = failure();
    if (sized) cut_back(fd, st.st_size);
    return closing(fd, failed);
  }
  return ::close(fd) == 0 ? FileResult() : failure();
}

FileResult PosixFiles::remove(const std::string& path) {
  return std::remove(at(path).c_str()) == 0 ? FileResult() : failure();
}

FileResult PosixFiles::read_at(const std::string& path, int64_t offset, size_t size,
                               std::string& out) {
  int fd = open_file(at(path), O_RDONLY);
  if (fd < 0) return failure();
  if (!read_from(fd, static_cast<off_t>(offset), size, out)) return closing(fd, failure());
  ::close(fd);
  return {};
}

FileResult PosixFiles::write_at(const std::string& path, int64_t offset,
                                std::string_view bytes) {
  int fd = open_file(at(path), O_WRONLY);
  if (fd < 0) return failure();
  size_t written = 0;
  if (write_from(fd, static_cast<off_t>(offset), bytes, written) && ::fsync(fd) == 0)
    return ::close(fd) == 0 ? FileResult() : failure();
  return closing(fd, failure());
}

FileLock PosixFiles::lock(const std::string& path, Clock& clock, std::chrono::milliseconds wait) {
  const int fd = open_file(at(path), O_RDONLY | O_CREAT, kNewFileMode);
  if (fd < 0) {
    const int err = errno;
    throw RuntimeError(err == ENOSPC ? Error::kDiskFull : Error::kPathFileAccessError, 0, path, err);
  }
  auto held = std::make_unique<HeldLock>(fd);
  int err = 0;
  auto wait_for = [&](std::chrono::milliseconds bound) {
    return wait_for_lock(held->fd, clock, bound, err);
  };
  if (wait_for(std::chrono::milliseconds(0))) return FileLock(std::move(held));
  if (err == EWOULDBLOCK && wait > std::chrono::milliseconds(0)) {
    AroundWait around(hooks_);
    if (clock.block(wait, wait_for)) return FileLock(std::move(held));
  }
  held.reset();
  if (err == EWOULDBLOCK) throw LockBusy(path);
  throw RuntimeError(Error::kPathFileAccessError, 0, path, err);
}

}  // namespace dv::platform::posix
