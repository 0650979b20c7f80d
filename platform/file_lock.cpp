// The lock is flock(2) on a descriptor of its own: it belongs to this open
// of the file, so two holders conflict whether they are two processes or two
// objects of one, and the kernel drops it when the process dies, so a killed
// session never leaves the game locked. The file is opened read-only: flock
// needs no write access, so nodes whose users may only read it still lock.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dv::platform {

namespace {
constexpr std::chrono::milliseconds kRetry{50};
}

FileLock::FileLock(const std::string& path, Clock& clock, std::chrono::milliseconds wait) {
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    const int err = errno;
    throw RuntimeError(err == ENOSPC ? 61 : 75, 0, path, err);
  }
  const std::chrono::milliseconds start = clock.monotonic();
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EINTR) continue;
    const int err = errno;
    const bool busy = err == EWOULDBLOCK;
    const std::chrono::milliseconds waited = clock.monotonic() - start;
    if (!busy || waited >= wait) {
      release();
      if (busy) throw LockBusy(path);
      throw RuntimeError(75, 0, path, err);
    }
    clock.sleep(std::min(kRetry, wait - waited));
  }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of this open drops the lock
  fd_ = -1;
}

}  // namespace dv::platform
