#include "platform/posix/standard_error.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace dv::platform::posix {

bool same_file(const struct stat& a, const struct stat& b) {
  if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev) return true;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool same_file(const struct stat& st, int fd) {
  struct stat other;
  return fd >= 0 && ::fstat(fd, &other) == 0 && same_file(st, other);
}

StandardError::StandardError(std::string program,
                             std::function<bool(const struct stat&)> guarded, int fd)
    : program_(std::move(program)), guarded_(std::move(guarded)), fd_(fd) {}

void StandardError::line(std::string_view text) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return;  // closed: nobody to tell
  if (guarded_ && guarded_(st)) return;
  std::string out = program_ + ": ";
  out += text;
  out += '\n';
  // A terminal's background process that writes while the terminal stops
  // such writes (stty tostop) is stopped by SIGTTOU unless it blocks it:
  // then the write goes through, and the door never stops for a diagnostic.
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  const bool blocked = ::isatty(fd_) && ::sigprocmask(SIG_BLOCK, &ttou, &old) == 0;
  std::string_view rest = out;
  while (!rest.empty()) {
    ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a diagnostic that cannot be written is given up
    rest.remove_prefix(static_cast<size_t>(n));
  }
  if (blocked) ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace dv::platform::posix
