// A game over the fake platform for driving one action: a caller whose keys
// are scripted, draws handed out from a fixed list, tables set up in memory,
// and a fresh game directory in memory.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "door/door.h"
#include "game/game.h"
#include "platform/errors.h"
#include "tests/testing/door_fixture.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/fakes.h"
#include "tests/testing/gods.h"
#include "tests/testing/scripted_random.h"

namespace dv::game::testing {

using dv::testing::ScriptedRandom;

// The draw that makes a list line come out in colour `colour` (2 to 15).
inline float colour_draw(int colour) { return (colour - 2 + 0.5f) / 14; }
// `count` list-colour draws (the colour does not matter to the test).
inline std::vector<float> colours(int count);

class ActionTest : public ::testing::Test {
 protected:
  ActionTest();

  enum class End { kMenu, kExit };
  // Runs `action` until it hands back to the menu or the session ends.
  End run(void (*action)(Game&));
  End run_with(void (*action)(Game&, int), int slot);

  // The exit closes the line; a table of cases goes on over it opened again.
  void reopen_line() {
    int16_t fossil = 0;
    fp.line.open(1, 0, false, fossil);
  }
  // Appends a god to the player table; returns his slot.
  int add_god(const std::string& name, int32_t followers);
  God& slot(int i) { return g.players.slot[i]; }
  // The caller types `keys` (all waiting at once).
  void keys(const std::string& k) { fp.line.type(k); }
  // Everything the caller was sent.
  const std::string& sent() const { return fp.line.sent; }
  // The caller's transcript from the first occurrence of `from`.
  std::string sent_from(const std::string& from) const;
  // True when `texts` all appear in the transcript in this order.
  ::testing::AssertionResult in_order(std::initializer_list<std::string> texts) const;
  // The same with every run of line ends counted as one: at the bottom row a
  // line end sends two, so long flows are compared this way.
  ::testing::AssertionResult in_order_loose(std::initializer_list<std::string> texts) const;
  // Shows ANSI colour to the caller, so colours can be checked.
  void colour_caller();

  dv::testing::FakeFiles dir;  // the game directory
  dv::testing::FakePlatform fp{&dir};
  door::Door d{fp.p};
  ScriptedRandom rng{ScriptedRandom::kFailAfter};
  Game g{d, rng};
};

// The caller's bytes for a line in colour `fg` on black (ANSI caller).
inline std::string in_colour(int fg, const std::string& text);

inline std::vector<float> colours(int count) {
  return std::vector<float>(count, colour_draw(9));
}

inline ActionTest::ActionTest() {
  door::connect(d, {.timeout = 900, .minutes = 999});
  d.s.PROGNAME = "Deivarra";
  for (int n = 1; n <= kMiracles; ++n)
    g.miracles.slot[n] = {"Wonder" + std::to_string(n), 1, 1, 1};
  // The caller's own god, in slot 1 with his login values.
  God zeus = dv::testing::new_god("Zeus", "Sam Caller", "Zeusians", 5000);
  zeus.MIRACLE = 3;
  zeus.ENERGY = 20;
  g.players.slot[1] = zeus;
  g.players.USERS = 1;
  g.god = zeus;
  g.ID = 1;
}

inline ActionTest::End ActionTest::run(void (*action)(Game&)) {
  // Each action starts near the top, as after the menu's cleared screen.
  d.st.CUR_ROW = 1;
  d.st.CUR_COL = 1;
  try {
    action(g);
  } catch (const platform::ProgramEnd&) {
    reopen_line();
    return End::kExit;
  } catch (const ScriptedRandom::Exhausted&) {
    return End::kExit;
  }
  EXPECT_FALSE(fp.line.data_waiting()) << "keys left unread";
  return End::kMenu;
}

inline ActionTest::End ActionTest::run_with(void (*action)(Game&, int), int slot) {
  d.st.CUR_ROW = 1;
  d.st.CUR_COL = 1;
  try {
    action(g, slot);
  } catch (const platform::ProgramEnd&) {
    reopen_line();
    return End::kExit;
  } catch (const ScriptedRandom::Exhausted&) {
    return End::kExit;
  }
  return End::kMenu;
}

inline int ActionTest::add_god(const std::string& name, int32_t followers) {
  int i = static_cast<int>(g.players.USERS) + 1;
  g.players.slot[i] = dv::testing::new_god(name, name + " Player", name + "ites", followers);
  g.players.USERS = static_cast<float>(i);
  return i;
}

inline std::string ActionTest::sent_from(const std::string& from) const {
  size_t at = sent().find(from);
  return at == std::string::npos ? std::string() : sent().substr(at);
}

inline ::testing::AssertionResult texts_in_order(const std::string& sent,
                                                 const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& t : texts) {
    size_t found = sent.find(t, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure()
             << "missing (in this order): \"" << dv::testing::visible(t)
             << "\"\nsent: " << dv::testing::visible(sent.substr(at));
    at = found + t.size();
  }
  return ::testing::AssertionSuccess();
}

inline std::string one_line_end_per_run(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "\r\n") == 0) {
      out += "\r\n";
      while (s.compare(i, 2, "\r\n") == 0) i += 2;
    } else {
      out += s[i++];
    }
  }
  return out;
}

inline ::testing::AssertionResult ActionTest::in_order(
    std::initializer_list<std::string> texts) const {
  return texts_in_order(sent(), std::vector<std::string>(texts));
}

inline ::testing::AssertionResult ActionTest::in_order_loose(
    std::initializer_list<std::string> texts) const {
  std::vector<std::string> loose;
  for (const std::string& t : texts) loose.push_back(one_line_end_per_run(t));
  return texts_in_order(one_line_end_per_run(sent()), loose);
}

inline void ActionTest::colour_caller() {
  d.s.GRAPHICS = -1;
  d.s.MODE = -1;
}

inline std::string in_colour(int fg, const std::string& text) {
  static const char* parts[] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;",
                                "[0;33;", "[0;37;", "[1;30;", "[1;34;", "[1;32;", "[1;36;",
                                "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
  return std::string("\x1b") + parts[fg] + "40m" + text;
}

}  // namespace dv::game::testing
