// The writes go to the disk in parallel: on a busy disk most of their time
// is waiting for it, and a board of a large league writes one copy for
// every link.
#include "platform/posix/posix_spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/errors.h"

namespace dv::platform::posix {

namespace {

constexpr size_t kWriters = 32;

std::string in_dir(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

int error_number(int err) { return static_cast<int>(write_error(err)); }

// Writes one copy; 0, or the error number.
int spool_one(const std::string& dir, const std::string& name, std::string_view bytes) {
  const std::string temp = in_dir(dir, "." + name + ".tmp"), target = in_dir(dir, name);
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
  if (err == 0) return 0;
  ::unlink(temp.c_str());
  return error_number(err);
}

// Flushes directory `dir`, so that the new names in it last through a power cut.
void sync_directory(const std::string& dir) {
  int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  while (::fsync(d) != 0 && errno == EINTR) {
  }
  ::close(d);
}

// Runs `work(i)` for i from 0 to `count` - 1 on up to kWriters threads.
template <typename Work>
void in_parallel(size_t count, Work work) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < count;) work(i);
  };
  std::vector<std::thread> workers;
  for (size_t t = 1; t < std::min(kWriters, count); ++t) workers.emplace_back(worker);
  worker();
  for (std::thread& t : workers) t.join();
}

}  // namespace

std::vector<SpoolFailure> PosixSpool::write(const std::vector<SpoolJob>& jobs) {
  std::vector<SpoolFailure> failures;
  std::mutex failed;
  in_parallel(jobs.size(), [&](size_t i) {
    if (int e = spool_one(jobs[i].directory, jobs[i].name, jobs[i].bytes)) {
      std::lock_guard<std::mutex> hold(failed);
      failures.push_back({jobs[i].directory, e, i});
    }
  });
  // Each directory once, after all its files.
  std::vector<std::string> dirs;
  for (const SpoolJob& j : jobs) dirs.push_back(j.directory);
  std::sort(dirs.begin(), dirs.end());
  dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
  in_parallel(dirs.size(), [&](size_t i) { sync_directory(dirs[i]); });
  std::sort(failures.begin(), failures.end(),
            [](const SpoolFailure& a, const SpoolFailure& b) { return a.job < b.job; });
  return failures;
}

bool PosixSpool::is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixSpool::entries(const std::string& dir, std::vector<SpoolEntry>& entries) {
  entries.clear();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) {
    struct stat st;
    if (::lstat(in_dir(dir, e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    entries.push_back({e->d_name, static_cast<uint64_t>(st.st_size)});
  }
  ::closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const SpoolEntry& a, const SpoolEntry& b) { return a.name < b.name; });
  return true;
}

bool PosixSpool::read(const std::string& path, uint64_t limit, std::string& contents) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  contents.clear();
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    contents.append(buf, static_cast<size_t>(n));
    if (contents.size() > limit) ok = false;
  }
  ::close(fd);
  return ok;
}

bool PosixSpool::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixSpool::move_aside(const std::string& dir, const std::string& name,
                            const std::string& aside) {
  const std::string to_dir = in_dir(dir, aside);
  if (::mkdir(to_dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
  std::string target = in_dir(to_dir, name);
  struct stat st;
  for (int n = 1; ::lstat(target.c_str(), &st) == 0; ++n) {
    if (n > 999) return false;
    target = in_dir(to_dir, name + "." + std::to_string(n));
  }
  return ::rename(in_dir(dir, name).c_str(), target.c_str()) == 0;
}

}  // namespace dv::platform::posix
