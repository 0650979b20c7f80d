// The drop-file existence check and the capitalisation of names.
#include <cerrno>
#include <chrono>

#include "dropfile/dropfiles.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::dropfile {

void CHECKSYSLOC(platform::Platform& p, const std::string& path, int caller) {
  if (!platform::find_file(p.files, path).empty()) return;
  platform::Screen& screen = p.screen;
  screen.clear_rows(1, platform::kScreenRows, screen.attr());
  screen.set_cursor(1, 1);
  screen.bell();
  // Keeps the background bits (4 to 6), drops the blink bit and sets light red as the foreground:
  // 0x1F becomes 0x1C.
  screen.set_attr(static_cast<uint8_t>((screen.attr() & 0x70) | 12));
  screen.set_cursor(19, 20);
  screen.write_console("Error reading System File!!\r\n");
  p.clock.sleep(std::chrono::seconds(3));
  throw platform::RuntimeError(platform::Error::kFileNotFound, caller, path, ENOENT);
}

namespace {
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// Works letter run by letter run: the first letter goes to upper case, the rest to lower, and any
// non-letter ends the run, so "O'BRIEN-SMITH" becomes "O'Brien-Smith".
void NAMECASE(std::string& name) {
  bool in_run = false;
  for (char& c : name) {
    if (!is_letter(c)) {
      in_run = false;
      continue;
    }
    // Comparing with 'a' alone is enough to tell the cases apart, since only letters get this far.
    if (!in_run && c >= 'a') c = static_cast<char>(c - 'a' + 'A');
    if (in_run && c < 'a') c = static_cast<char>(c - 'A' + 'a');
    in_run = true;
  }
  // The pass above has already turned a closing "IV" into "Iv", so the numerals are looked for in
  // that form.
  bool roman = ends_with(name, " Ii") || ends_with(name, " Iii") || ends_with(name, " Iv");
  size_t blanks = 0;
  for (char c : name) blanks += c == ' ';
  // Two blanks are required, so "Bob Jones Iv" gets its "IV" back while "Bob Iv" keeps "Iv" as a
  // surname.
  if (!roman || blanks < 2) return;
  for (size_t i = name.find_last_of(' ') + 1; i < name.size(); ++i)
    if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
}

std::string NAMECASE2(const std::string& name) {
  std::string copy = name;
  NAMECASE(copy);
  return copy;
}

std::string caller_name(std::string_view name) {
  std::string kept;
  for (char c : name) {
    // Where char is signed, codes above 127 would be negative and fall under the test for control
    // characters; as unsigned they are kept.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) continue;
    // Tested after the filter, so dropped characters do not count towards the limit.
    if (kept.size() == kCallerNameLength) break;
    kept += c;
  }
  return kept;
}

}  // namespace dv::dropfile
