/*
 * Writes and reads a small owner-only file through plain descriptors, retrying calls that a signal
 * interrupts. Writing creates the file, sets its mode, then writes, syncs and closes it, and the
 * first error stops the later steps except the close. Reading checks the type and mode on the open
 * descriptor, so the file checked is the file read.
 */
#include "platform/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dv::platform {

int write_secret_file(const std::string& path, std::string_view bytes) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int err = 0;
  // The umask may not take the owner's bits away: the mode is set again.
  if (::fchmod(fd, 0600) != 0) err = errno;
  for (std::string_view rest = bytes; !rest.empty() && err == 0;) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) rest.remove_prefix(static_cast<size_t>(n));
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  // A partial file would make the next attempt fail with EEXIST. A file that already existed
  // returned earlier, so it is not removed here.
  if (err != 0) ::unlink(path.c_str());
  return err;
}

SecretRead read_secret_file(const std::string& path, std::string& contents) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENOENT ? SecretRead::kMissing : SecretRead::kUnreadable;
  struct stat st;
  SecretRead result = SecretRead::kOk;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = SecretRead::kUnreadable;
  } else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    result = SecretRead::kOthersMayRead;
  } else {
    contents.clear();
    char buf[4096];
    while (true) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = SecretRead::kUnreadable;
        break;
      }
      if (n == 0) break;
      contents.append(buf, static_cast<size_t>(n));
      // Exactly 4096 bytes are accepted and 4097 refused; contents then still holds what was read.
      if (contents.size() > 4096) {
        result = SecretRead::kUnreadable;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

}  // namespace dv::platform
