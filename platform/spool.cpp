// The writes go to the disk in parallel: on a busy disk most of their time
// is waiting for it, and a board of a large league writes one copy for
// every link.
#include "platform/spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>

namespace dv::platform {

namespace {

constexpr size_t kWriters = 16;

int error_number(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG ? 61 : 75; }

// Writes one copy; 0, or the error number.
int spool_one(const std::string& dir, const std::string& name, std::string_view bytes) {
  const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  const std::string temp = base + "." + name + ".tmp", target = base + name;
  int fd;
  do {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return error_number(errno);
  int err = 0;
  for (std::string_view rest = bytes; !rest.empty() && err == 0;) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) rest.remove_prefix(static_cast<size_t>(n));
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err == 0) {
    // The directory too, so that the new name lasts through a power cut.
    int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
      while (::fsync(d) != 0 && errno == EINTR) {
      }
      ::close(d);
    }
    return 0;
  }
  ::unlink(temp.c_str());
  return error_number(err);
}

}  // namespace

std::vector<SpoolFailure> spool_files(const std::vector<std::string>& directories,
                                      const std::string& name, std::string_view bytes) {
  std::vector<SpoolFailure> failures;
  std::mutex failed;
  std::atomic<size_t> next{0};
  auto writer = [&] {
    for (size_t i; (i = next++) < directories.size();) {
      if (int e = spool_one(directories[i], name, bytes)) {
        std::lock_guard<std::mutex> hold(failed);
        failures.push_back({directories[i], e});
      }
    }
  };
  std::vector<std::thread> writers;
  const size_t count = std::min(kWriters, directories.size());
  for (size_t t = 1; t < count; ++t) writers.emplace_back(writer);
  writer();
  for (std::thread& t : writers) t.join();
  std::sort(failures.begin(), failures.end(),
            [](const SpoolFailure& a, const SpoolFailure& b) { return a.directory < b.directory; });
  return failures;
}

}  // namespace dv::platform
