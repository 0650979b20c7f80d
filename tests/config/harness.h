// Runs the utility in a fresh game directory (not the current directory)
// over a scripted console.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/menu.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/fake_console.h"
#include "tests/testing/fakes.h"
#include "tests/testing/files.h"
#include "tests/testing/scripted_random.h"
#include "tests/testing/tempdir.h"

namespace dv::config {

using testing::fixture;

// Each test runs in a fresh empty directory, the game's directory.
class InGameDir : public ::testing::Test {
 protected:
  // The bytes of `name` in the game directory; "" and a failure when absent.
  std::string slurp(const std::string& name) { return testing::slurp(dir / name); }
  void put(const std::string& name, const std::string& bytes) { files.replace(name, bytes); }

  // Runs the whole utility on `answers`; the screen is left in `console`.
  int run_utility(std::vector<std::string> answers, std::vector<float> draws = {}) {
    console = testing::FakeConsole(std::move(answers));
    testing::ScriptedRandom random;
    for (float d : draws) random.push(d);
    return run(console, random, clock, files);
  }

  // The answers that initialise a new game from the main menu.
  static std::vector<std::string> with_new_game(std::vector<std::string> then) {
    std::vector<std::string> a = {"", "5", "Y", ""};  // "" after DV.CFG is created
    a.insert(a.end(), then.begin(), then.end());
    return a;
  }

  testing::TempDir dir;
  testing::FakeConsole console;
  testing::FakeClock clock;
  platform::posix::PosixFiles files{dir.path()};  // the game directory's
};

// `s` with its control bytes spelt out, for readable failures.
inline std::string visible(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\n')
      out += "\\n\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\f')
      out += "\\f";
    else if (c == '\a')
      out += "\\a";
    else if (c < 0x20 || c >= 0x7F)
      out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
    else
      out += static_cast<char>(c);
  }
  return out;
}

inline ::testing::AssertionResult shows(const std::string& screen, const std::string& part) {
  if (screen.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "missing:\n"
                                       << visible(part) << "\nin:\n"
                                       << visible(screen);
}

inline ::testing::AssertionResult ends_with(const std::string& s, const std::string& end) {
  if (s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "does not end with:\n"
                                       << visible(end) << "\n"
                                       << visible(s);
}

inline size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace dv::config
