#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/errors.h"

namespace dv::platform {

namespace {

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds `name` in directory `dir` ignoring letter case.
std::string match_in_dir(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      if (found == name) break;
    }
  }
  ::closedir(d);
  return found;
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

}  // namespace

std::string find_file(std::string_view path_in) {
  std::string path(path_in);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty()) return "";
  if (exists(path)) return path;
  std::vector<std::string> parts;
  size_t start = 0;
  bool absolute = path[0] == '/';
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string cur = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string candidate = cur + parts[i];
    if (!exists(candidate)) {
      std::string m = match_in_dir(cur.empty() ? "." : cur, parts[i]);
      if (m.empty()) return "";
      candidate = cur + m;
    }
    cur = candidate;
    if (i + 1 < parts.size()) cur += "/";
  }
  return cur;
}

void replace_file(const std::string& path, std::string_view contents) {
  std::string dir = ".";
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  std::string tmpl = dir + "/.dvtmpXXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw RuntimeError(errno == ENOSPC ? 61 : 75, 0);
  // Keep the permissions of the file being replaced, else the usual ones.
  struct stat st;
  mode_t mode = 0644;
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  ::fchmod(fd, mode);
  bool ok = write_all(fd, contents) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(name.data(), path.c_str()) != 0) {
    if (ok) err = errno;
    ::unlink(name.data());
    throw RuntimeError(err == ENOSPC ? 61 : 75, 0);
  }
}

bool file_exists(const std::string& path) { return exists(path); }

bool read_file(const std::string& path, std::string& contents) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  contents.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    contents.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool append_file(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes);
  return (::close(fd) == 0) && ok;
}

bool read_at(const std::string& path, int64_t offset, size_t size, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  out.assign(size, '\0');
  size_t got = 0;
  bool ok = true;
  while (got < size) {
    ssize_t n = ::pread(fd, out.data() + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  ::close(fd);
  return ok;
}

bool write_at(const std::string& path, int64_t offset, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else {
      bytes.remove_prefix(static_cast<size_t>(n));
      offset += n;
    }
  }
  ok = ::fsync(fd) == 0 && ok;
  return (::close(fd) == 0) && ok;
}

}  // namespace dv::platform
