/*
 * Holds an exclusive flock on a file in a forked child for as long as the object lives. The
 * constructor returns only after the child reports the lock over one pipe; the destructor closes
 * the other, which ends the child, and waits until it is gone.
 */
#include "tests/testing/lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace dv::testing {

LockHolder::LockHolder(const std::string& path) {
  int held[2], release[2];
  if (::pipe(held) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    ::close(held[0]);
    ::close(release[1]);
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT, 0666);
    char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 1 : 0;
    if (::write(held[1], &ok, 1) != 1) ::_exit(1);
    char c;
    // Nothing is ever sent: read() blocks until the parent's end closes, then returns 0.
    while (::read(release[0], &c, 1) > 0) {
    }
    ::_exit(0);  // the lock goes with the process
  }
  ::close(held[1]);
  ::close(release[0]);
  release_fd_ = release[1];
  char ok = 0;
  ssize_t n = ::read(held[0], &ok, 1);
  ::close(held[0]);
  if (n != 1 || !ok) throw std::runtime_error("the child could not take the lock");
}

LockHolder::~LockHolder() {
  ::close(release_fd_);
  int status = 0;
  ::waitpid(child_, &status, 0);
}

}  // namespace dv::testing
