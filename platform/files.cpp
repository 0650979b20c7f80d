/*
 * Finds an existing file whose name may differ in letter case from the one asked for. The path is
 * tried whole first, then rebuilt one component at a time, each looked up in the directory found
 * so far. A directory is listed only when the cheaper checks fail, and the disk is reached only
 * through the Files object passed in.
 */
#include "platform/files.h"

#include <vector>

namespace dv::platform {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string lower_case(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// Finds `name` in directory `dir` ignoring letter case; an exact match wins.
std::string match_in_dir(Files& files, const std::string& dir, const std::string& name) {
  // Without an exact match the last matching entry is kept, so the order of the listing decides
  // between "Data" and "dAta".
  std::string found;
  for (const std::string& entry : files.names_in(dir)) {
    if (same_letters(entry, name)) {
      found = entry;
      if (found == name) break;
    }
  }
  return found;
}

}  // namespace

std::string find_file(Files& files, std::string_view path_in) {
  std::string path(path_in);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty()) return "";
  if (files.exists(path)) return path;
  std::vector<std::string> parts;
  size_t start = 0;
  bool absolute = path[0] == '/';
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    // Empty components are skipped, so "a//b" and "a/b/" both split into a and b.
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string cur = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    // With only data/Users.Dat on disk, "DATA\USERS.DAT" finds "data" by the lower-case try, then
    // lists "data/" to find "Users.Dat".
    std::string candidate = cur + parts[i];
    if (files.exists(candidate)) {
    } else if (const std::string lower = cur + lower_case(parts[i]);
               lower != candidate && files.exists(lower)) {
      // Boards write their names in lower case: found so without reading
      // the directory, however many entries it holds.
      candidate = lower;
    } else {
      std::string m = match_in_dir(files, cur, parts[i]);
      if (m.empty()) return "";
      candidate = cur + m;
    }
    cur = candidate;
    if (i + 1 < parts.size()) cur += "/";
  }
  return cur;
}

}  // namespace dv::platform
