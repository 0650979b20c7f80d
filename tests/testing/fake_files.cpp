/*
 * Keeps a file tree as a map from path to bytes plus a set of made directories, and answers the
 * file interface from them. Lookups go through clean(), so different spellings of a path meet in
 * one entry, while the log keeps the caller's spelling. Changes to existing content pass through
 * note() before any check, so a refused write is logged too. Some calls report failure as a
 * FileResult, others throw RuntimeError. Locks raise a shared count, which note() reads to pick
 * out writes made without one.
 */
#include "tests/testing/fake_files.h"

#include <algorithm>
#include <cerrno>

#include "platform/errors.h"

namespace dv::testing {

namespace {

// A failure for the system's reason `reason`, as the real files report one.
platform::FileResult failed(int reason) { return platform::FileResult::failed(reason); }

// Counts itself in and out of the fake's held locks.
struct FakeHeld : platform::FileLock::Held {
  // The count is shared, so a lock that outlives its FakeFiles still has a live int to decrement.
  explicit FakeHeld(std::shared_ptr<int> held) : held_(std::move(held)) { ++*held_; }
  ~FakeHeld() override { --*held_; }
  std::shared_ptr<int> held_;
};

}  // namespace

// Backslashes turn first, so ".\A\B" becomes "./A/B" and then "A/B". The root, ".", becomes the
// empty string.
std::string FakeFiles::clean(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  while (p.size() > 2 && p.compare(0, 2, "./") == 0) p.erase(0, 2);
  if (p == ".") p.clear();
  return p;
}

bool FakeFiles::is_directory(const std::string& path) const {
  // A path ending in "/" names a directory, never a file.
  if (path.empty() || path.back() == '/' || dirs_.count(path)) return true;
  // The added slash keeps "AB/X" from making "A" a directory.
  const std::string prefix = path + "/";
  auto inside = [&](const std::string& p) { return p.compare(0, prefix.size(), prefix) == 0; };
  for (const auto& [name, bytes] : files_)
    if (inside(name)) return true;
  for (const std::string& d : dirs_)
    if (inside(d)) return true;
  return false;
}

int FakeFiles::write_fault(size_t size) const {
  return size > max_file_size ? EFBIG : 0;
}

void FakeFiles::note(const char* what, const std::string& path) {
  log.push_back(std::string(what) + " " + path);
  // Any held lock counts, whichever path it was taken on.
  if (*held_ == 0) unlocked_writes.push_back(path);
}

std::string FakeFiles::get(const std::string& path) const {
  auto it = files_.find(clean(path));
  return it == files_.end() ? "" : it->second;
}

bool FakeFiles::exists(const std::string& path) {
  const std::string p = clean(path);
  // Tests the path as given: "." cleans to empty and exists as the root, but an empty path does
  // not.
  return !path.empty() && (files_.count(p) != 0 || is_directory(p));
}

std::vector<std::string> FakeFiles::names_in(const std::string& dir) {
  std::string prefix = clean(dir);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::set<std::string> names;
  auto add = [&](const std::string& p) {
    if (p.compare(0, prefix.size(), prefix) != 0 || p.size() == prefix.size()) return;
    // With prefix "A/", "A/B/C" gives "B". Without a further slash, find returns npos and the rest
    // of the name is taken; the set merges repeats and sorts.
    names.insert(p.substr(prefix.size(), p.find('/', prefix.size()) - prefix.size()));
  };
  for (const auto& [name, bytes] : files_) add(name);
  for (const std::string& d : dirs_) add(d);
  return {names.begin(), names.end()};
}

platform::FileResult FakeFiles::read(const std::string& path, std::string& contents) {
  const std::string p = clean(path);
  auto it = files_.find(p);
  if (it == files_.end()) return failed(is_directory(p) && !path.empty() ? EISDIR : ENOENT);
  if (unreadable.count(p)) return failed(EACCES);
  contents = it->second;
  return {};
}

platform::FileResult FakeFiles::read_at(const std::string& path, int64_t offset, size_t size, std::string& out) {
  std::string all;
  if (auto r = read(path, all); !r) return r;
  // An offset at or past the end succeeds with no bytes; the test also keeps substr from throwing.
  out = static_cast<size_t>(offset) < all.size() ? all.substr(static_cast<size_t>(offset), size)
                                                 : std::string();
  return {};
}

void FakeFiles::write_whole(const std::string& path, std::string_view contents) {
  // Both checks throw before the assignment, so the old bytes survive a refusal.
  if (const int err = write_fault(contents.size()))
    throw platform::RuntimeError(platform::write_error(err), 0, path, err);
  if (is_directory(clean(path))) throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, path, EISDIR);
  files_[clean(path)] = contents;
}

void FakeFiles::replace(const std::string& path, std::string_view contents) {
  note("replace", path);
  write_whole(path, contents);
}

platform::FileResult FakeFiles::append(const std::string& path, std::string_view bytes) {
  note("append", path);
  const std::string p = clean(path);
  if (is_directory(p)) return failed(EISDIR);
  // The limit applies to the file's size after the append, not to the added bytes.
  if (const int err = write_fault(get(p).size() + bytes.size())) return failed(err);
  files_[p] += bytes;
  return {};
}

platform::FileResult FakeFiles::remove(const std::string& path) {
  note("remove", path);
  if (files_.erase(clean(path)) == 0) return failed(ENOENT);
  return {};
}

void FakeFiles::move_over(const std::string& from, const std::string& to) {
  note("move", from + " " + to);
  auto it = files_.find(clean(from));
  if (it == files_.end())
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, to, ENOENT);
  // The bytes are taken out before erase() invalidates the iterator.
  std::string bytes = std::move(it->second);
  files_.erase(it);
  write_whole(to, bytes);
}

void FakeFiles::rewrite(const std::string& path, std::string_view contents) {
  note("rewrite", path);
  if (files_.count(clean(path)) == 0)
    throw platform::RuntimeError(platform::Error::kFileNotFound, 0, path, ENOENT);
  write_whole(path, contents);
}

platform::FileResult FakeFiles::write_at(const std::string& path, int64_t offset, std::string_view bytes) {
  note("write", path);
  auto it = files_.find(clean(path));
  if (it == files_.end()) return failed(ENOENT);
  const size_t at = static_cast<size_t>(offset);
  // Four bytes at offset 8 of a ten-byte file make 12; at offset 2 the size stays 10.
  if (const int err = write_fault(std::max(it->second.size(), at + bytes.size()))) return failed(err);
  // Writing past the end fills the gap with zero bytes.
  if (it->second.size() < at + bytes.size()) it->second.resize(at + bytes.size(), '\0');
  it->second.replace(at, bytes.size(), bytes);
  return {};
}

platform::FileLock FakeFiles::lock(const std::string& path, platform::Clock& clock,
                                   std::chrono::milliseconds wait) {
  log.push_back("lock " + path);
  if (lock_busy) {
    clock.sleep(wait);
    throw platform::LockBusy(path);
  }
  // emplace creates an empty lock file but leaves the bytes of an existing one alone.
  files_.emplace(clean(path), "");
  return platform::FileLock(std::make_unique<FakeHeld>(held_));
}

void FakeFiles::sweep_temporary_files(const std::string& dir) { log.push_back("sweep " + dir); }

}  // namespace dv::testing
