// The copies are written in parallel, and each file system they went to is
// flushed once for all of them: a board of a large league writes one copy
// for every link, and a flush of each cost more processor time than the
// writing.
#include "platform/posix/posix_spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "platform/errors.h"

namespace dv::platform::posix {

namespace {

constexpr size_t kWriters = 32;

std::string in_dir(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

int error_number(int err) { return static_cast<int>(write_error(err)); }

// Writes one copy under its temporary name, not yet flushed; 0, or the
// system's error.
int write_temporary(const std::string& temp, std::string_view bytes) {
  int fd;
  do {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int err = 0;
  for (std::string_view rest = bytes; !rest.empty() && err == 0;) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) rest.remove_prefix(static_cast<size_t>(n));
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// Flushes the whole file system that holds directory `dir` to the disk: one
// flush for every copy written there, instead of one each. 0, or the error.
int sync_file_system(const std::string& dir) {
  int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return errno;
  const int err = ::syncfs(d) == 0 ? 0 : errno;
  ::close(d);
  return err;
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
  std::vector<int> errors(jobs.size(), 0);
  std::vector<std::string> temps(jobs.size());
  in_parallel(jobs.size(), [&](size_t i) {
    temps[i] = in_dir(jobs[i].directory, "." + jobs[i].name + ".tmp");
    errors[i] = write_temporary(temps[i], jobs[i].bytes);
  });
  // Every file system the copies went to, flushed once: the copies are on
  // the disk before any is given its name.
  std::vector<std::pair<dev_t, std::string>> systems;
  std::vector<dev_t> device(jobs.size(), 0);
  for (size_t i = 0; i < jobs.size(); ++i) {
    struct stat st;
    if (errors[i] != 0) continue;
    if (::stat(jobs[i].directory.empty() ? "." : jobs[i].directory.c_str(), &st) != 0) {
      errors[i] = errno;
      continue;
    }
    device[i] = st.st_dev;
    if (std::none_of(systems.begin(), systems.end(),
                     [&](const auto& system) { return system.first == st.st_dev; }))
      systems.push_back({st.st_dev, jobs[i].directory});
  }
  auto flush_all = [&](bool record) {
    for (const auto& [dev, dir] : systems) {
      const int err = sync_file_system(dir);
      if (!record || err == 0) continue;
      for (size_t i = 0; i < jobs.size(); ++i)
        if (errors[i] == 0 && device[i] == dev) errors[i] = err;
    }
  };
  flush_all(true);
  in_parallel(jobs.size(), [&](size_t i) {
    const std::string target = in_dir(jobs[i].directory, jobs[i].name);
    if (errors[i] == 0 && ::rename(temps[i].c_str(), target.c_str()) != 0) errors[i] = errno;
  });
  flush_all(false);  // the new names, on the disk too
  std::vector<SpoolFailure> failures;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (errors[i] == 0) continue;
    ::unlink(temps[i].c_str());
    failures.push_back({jobs[i].directory, error_number(errors[i]), i});
  }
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
