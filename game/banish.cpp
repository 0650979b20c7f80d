#include "game/banish.h"

#include <cmath>
#include <string>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/data/numtext.h"
#include "game/ending.h"
#include "game/growth.h"

namespace dv::game {

namespace {

constexpr const char* kQuestion = "Do you still wish to attempt this (y/N)? ";

// True when the player still wants to go on after the warning.
bool warned(Game& g) {
  g.section = 2200;
  door::CLRSCRN(g.d, 0);
  breaks(g, 1);
  say(g, 14, "You have chosen to banish another god to the deepest levels of Hell.");
  say(g, 14, "Before attempting this, remember that this can be a very risky decision");
  say(g, 14, "since all gods who aren't dead or already in Hell still have followers!");
  breaks(g, 1);
  std::string answer = ask_key(g, kQuestion, "N");
  if (answer == "Y") return true;
  if (answer == "N")
    say(g, 12, "I didn't think you would!");
  else
    say_marked(g, 12, " Enter }Y} or }N} please!");
  door::ENTER(g.d);
  return false;
}

bool can_be_banished(const Game& g, int i) {
  const God& other = g.players.slot[i];
  return other.FOLLOWER > 0 && other.UNAME != g.god.UNAME;
}

// The slot of the chosen god, 0 when the player aborts.
int choose_god(Game& g) {
  for (;;) {
    g.section = 2210;
    breaks(g, 2);
    say(g, 15, "Gods who may be banished:");
    rule(g, 25);
    for (int i = 1; i <= gods(g); ++i)
      if (can_be_banished(g, i)) say(g, list_colour(g), g.players.slot[i].UNAME);
    rule(g, 25);
    std::string typed = ask(g, 40, 240, 0, "Who will it be this time (ENTER to abort)? ");
    if (typed.empty()) return 0;
    for (int i = 1; i <= gods(g); ++i)
      if (can_be_banished(g, i) && same_name(g.players.slot[i].UNAME, typed)) return i;
    breaks(g, 2);
    say(g, 12, "That god either doesn't exist or can't be chosen!");
    door::ENTER(g.d);
  }
}

// 1 for the sworn enemy (which wins when both hold), 3 for the ally, else 2.
int rank_of(const Game& g, const std::string& name) {
  if (name == g.god.ENEMY) return 1;
  if (name == g.god.ALLY) return 3;
  return 2;
}

void put(Game& g, int row, int col, int fg, const std::string& text) {
  door::DIS_PLAY(g.d, text, fg, 0, 0, 0, row, col, 0, 0, 0, 0);
}

void statistics(Game& g, const God& them, int rank) {
  g.section = 2220;
  const God& me = g.god;
  door::CLRSCRN(g.d, 0);
  breaks(g, 1);
  say_centred(g, 15, "Statistical Information:");
  breaks(g, 1);
  put(g, 4, 15, 14, me.UNAME);
  put(g, 4, 41, 14, them.UNAME);
  put(g, 5, 1, 12,
      "              \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "           \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD");
  put(g, 6, 1, 14, "Followers:");
  put(g, 7, 1, 14, "Number of:");
  put(g, 8, 1, 14, "Miracle  :");
  put(g, 9, 1, 14, "Energy   :");
  put(g, 10, 1, 14, "Respect  :");
  put(g, 11, 1, 12, "Miscellaneous Notes: ");
  put(g, 6, 16, 15, me.FGOD);
  put(g, 6, 42, 15, them.FGOD);
  put(g, 7, 15, 15, integer_text(me.FOLLOWER));
  put(g, 7, 41, 15, integer_text(them.FOLLOWER));
  put(g, 8, 16, 15, miracle_name(g, me.MIRACLE));
  put(g, 8, 42, 12, "Not Disclosed");
  put(g, 9, 15, 15, single_text(me.ENERGY));
  put(g, 9, 41, 15, single_text(them.ENERGY));
  put(g, 10, 15, 15, single_text(me.RESPECT));
  put(g, 10, 41, 15, single_text(them.RESPECT));
  const char* note = rank == 3   ? "^You have sworn an alliance with this god!^"
                     : rank == 2 ? "{None.{"
                                 : "}This god is your sworn enemy!}";
  door::DIS_PLAY(g.d, note, 7, 0, 0, 0, 11, 22, 1, 0, 0, 1);
}

// A banishment's loss of respect: below 26 it drops to 1, else by 25 (so
// 25.5 becomes 1, where the cut of a miracle's aftermath leaves .5).
float lowered_respect(float respect) { return respect < 26 ? 1 : respect - 25; }

// FGAINED!: half of `followers` rounded down, at least 1000.
float followers_gained(int32_t followers) {
  double half = std::floor(followers / 2.0);
  return half < 1000 ? 1000.0f : static_cast<float>(half);
}

void success(Game& g, God& them) {
  g.section = 2250;
  float gained = followers_gained(them.FOLLOWER);
  them.FOLLOWER = 0;
  them.ENERGY = 5;
  them.RESPECT = lowered_respect(them.RESPECT);
  g.god.RESPECT += 10;
  g.god.FOLLOWER = add_followers(g.god.FOLLOWER, gained);
  breaks(g, 2);
  say_marked(g, 14, "You did it!  You banished }" + them.UNAME + "}!");
  say(g, 13, "You have gained the respect of a few more gods!");
  say_marked(g, 11, "But more importantly, you have converted }" + single_text(gained) + "}");
  say_marked(g, 9,
             "of }" + them.UNAME + "'s} followers!  You now have }" +
                 integer_text(g.god.FOLLOWER) + "}!");
  door::ENTER(g.d);
  GROWTH_STEP(g);
}

[[noreturn]] void failure(Game& g, God& them, int rank) {
  g.section = 2260;
  float gained = followers_gained(g.god.FOLLOWER);
  them.FOLLOWER = add_followers(them.FOLLOWER, gained);
  g.god.FOLLOWER = 0;
  g.god.RESPECT = lowered_respect(g.god.RESPECT);
  them.RESPECT += 10;
  breaks(g, 2);
  say(g, 12, "You know you shouldn't have tried this!");
  if (rank == 3) say_marked(g, 14, "Especially against an ^ally^, " + g.god.UNAME + "!");
  say(g, 14, "You are now the laughing stock of the Heavens!");
  say(g, 14, "And to top it all off, YOU have now been banished!");
  say(g, 14, "The next thing you know, you find yourself in Hell.");
  door::ENTER(g.d);
  save_and_exit(g);
}

}  // namespace

void banish_enemy(Game& g) {
  if (!warned(g)) return;
  int slot = choose_god(g);
  if (slot == 0) return;
  God& them = g.players.slot[slot];
  int rank = rank_of(g, them.UNAME);
  for (;;) {
    statistics(g, them, rank);
    breaks(g, 2);
    std::string answer = ask_key(g, kQuestion, "N", 240, 15, 1);
    if (answer == "N") return;
    if (answer == "Y") break;
  }
  g.section = 2240;
  for (int round = 0; round < kMaxRedraws; ++round) {
    Contest c = draw_contest(g, them, rank);
    if (c.attacker > c.defender) return success(g, them);
    if (c.attacker < c.defender) break;
  }
  failure(g, them, rank);
}

}  // namespace dv::game
