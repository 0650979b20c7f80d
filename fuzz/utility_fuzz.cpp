// The sysop utility driven by typed lines: menu choices, editor commands and
// the answers to every prompt, over a fake console, in a game directory
// holding a freshly initialised game.
//
// The input is the sysop's typing, one answer a line, decoded from UTF-8 as
// the utility's console does on a UTF-8 terminal; an input starting with a
// NUL byte is the typing of a terminal in the PC character set instead (the
// NUL is dropped). The utility must end by itself (quit, or the input running
// out) whatever is typed.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/menu.h"
#include "fuzz/support.h"
#include "platform/cp437.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/fake_console.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/fakes.h"
#include "tests/testing/scripted_random.h"

namespace {

// The files of a new game, by name.
std::map<std::string, std::string> new_game() {
  std::map<std::string, std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(DV_FIXTURES) + "/newgame")) {
    std::string bytes;
    if (dv::platform::posix::PosixFiles().read(entry.path().string(), bytes))
      files[entry.path().filename().string()] = bytes;
  }
  return files;
}

std::vector<std::string> lines_of(std::string_view in) {
  const bool utf8 = in.empty() || in[0] != '\0';
  if (!utf8) in.remove_prefix(1);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < in.size()) {
    size_t end = in.find('\n', start);
    if (end == std::string_view::npos) end = in.size();
    std::string_view line = in.substr(start, end - start);
    lines.push_back(utf8 ? dv::platform::utf8_to_cp437(line) : std::string(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::map<std::string, std::string> game = new_game();
  dv::testing::FakeFiles files;  // the game directory, in memory
  for (const auto& [name, bytes] : game) files.put(name, bytes);
  dv::testing::FakeConsole console(lines_of(dv::fuzz::as_text(data, size)));
  dv::testing::ScriptedRandom random;
  dv::testing::FakeClock clock;
  dv::config::run(console, random, clock, files);
  return 0;
}
