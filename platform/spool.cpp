// The flushes go to the disk in parallel: on a busy disk most of their time
// is waiting for it, and a board of a large league writes one copy for
// every link. The files are made one after another, which costs the file
// system far less than making them from many threads at once.
#include "platform/spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace dv::platform {

namespace {

constexpr size_t kWriters = 32;
// Copies made and open at once, at most.
constexpr size_t kBatch = 256;

std::string in_dir(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

int error_number(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG ? 61 : 75; }

// One copy on its way: its temporary file open, then flushed and renamed.
struct Copy {
  std::string temp;
  std::string target;
  int fd = -1;
  int err = 0;
};

// Makes the copy's temporary file and writes `bytes` into it. The files are
// made one after another: the file system's search for a free inode costs
// much more when many threads search at once.
void write_copy(Copy& c, std::string_view bytes) {
  do {
    c.fd = ::open(c.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (c.fd < 0 && errno == EINTR);
  if (c.fd < 0) {
    c.err = errno;
    return;
  }
  for (std::string_view rest = bytes; !rest.empty() && c.err == 0;) {
    ssize_t n = ::write(c.fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) c.err = errno;
    if (n > 0) rest.remove_prefix(static_cast<size_t>(n));
  }
}

// Flushes the copy to the disk (the waits, which take the time, overlap
// across threads) and closes it.
void flush_copy(Copy& c) {
  if (c.fd < 0) return;
  if (c.err == 0 && ::fsync(c.fd) != 0) c.err = errno;
  if (::close(c.fd) != 0 && c.err == 0) c.err = errno;
  c.fd = -1;
}

// Puts the copy under its name; 0, or the error number (the temporary file
// removed).
int finish_copy(Copy& c) {
  if (c.err == 0 && ::rename(c.temp.c_str(), c.target.c_str()) != 0) c.err = errno;
  if (c.err == 0) return 0;
  ::unlink(c.temp.c_str());
  return error_number(c.err);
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

std::vector<SpoolFailure> spool_jobs(const std::vector<SpoolJob>& jobs) {
  std::vector<SpoolFailure> failures;
  // In batches, so that the files open at once stay well below the limit.
  for (size_t first = 0; first < jobs.size(); first += kBatch) {
    const size_t count = std::min(kBatch, jobs.size() - first);
    std::vector<Copy> copies(count);
    for (size_t k = 0; k < count; ++k) {
      const SpoolJob& job = jobs[first + k];
      copies[k].temp = in_dir(job.directory, "." + job.name + ".tmp");
      copies[k].target = in_dir(job.directory, job.name);
      write_copy(copies[k], job.bytes);
    }
    in_parallel(count, [&](size_t k) { flush_copy(copies[k]); });
    for (size_t k = 0; k < count; ++k) {
      if (int e = finish_copy(copies[k]))
        failures.push_back({jobs[first + k].directory, e, first + k});
    }
  }
  // Each directory once, after all its files.
  std::vector<std::string> dirs;
  for (const SpoolJob& j : jobs) dirs.push_back(j.directory);
  std::sort(dirs.begin(), dirs.end());
  dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
  in_parallel(dirs.size(), [&](size_t i) { sync_directory(dirs[i]); });
  return failures;
}

std::vector<SpoolFailure> spool_files(const std::vector<std::string>& directories,
                                      const std::string& name, std::string_view bytes) {
  std::vector<SpoolJob> jobs;
  for (const std::string& dir : directories) jobs.push_back({dir, name, bytes});
  return spool_jobs(jobs);
}

bool spool_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool spool_entries(const std::string& dir, std::vector<SpoolEntry>& entries) {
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

bool spool_read(const std::string& path, uint64_t limit, std::string& contents) {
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

bool spool_remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool spool_move_aside(const std::string& dir, const std::string& name, const std::string& aside) {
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

}  // namespace dv::platform
