/*
 * Runs the player's attempt to banish a god of his choice. banish_enemy leads through a warning,
 * the choice of a target, a page comparing the two gods and a second question; backing out at any
 * of these returns with both gods unchanged. Only then is the contest drawn: success takes the
 * target's followers away and goes on to GROWTH_STEP, while failure strips the player and ends the
 * session through save_and_exit. The target is edited in place in g.players and the player in
 * g.god.
 */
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
  door::OUT_PUT(g.d, 1);
  say(g, "You have chosen to banish another god to the deepest levels of Hell.", {.fg = 14});
  say(g, "Before attempting this, remember that this can be a very risky decision", {.fg = 14});
  say(g, "since all gods who aren't dead or already in Hell still have followers!", {.fg = 14});
  door::OUT_PUT(g.d, 1);
  std::string answer = ask_key(g, kQuestion, "N");
  if (answer == "Y") return true;
  // A key other than Y or N gets a hint but still counts as a refusal; this question is not
  // repeated, unlike the one under the statistics.
  if (answer == "N")
    say(g, "I didn't think you would!", {.fg = 12});
  else
    say(g, " Enter }Y} or }N} please!", {.fg = 12, .markup = 1});
  door::ENTER(g.d);
  return false;
}

bool can_be_banished(const Game& g, int i) {
  const God& other = g.players.slot[i];
  // The test for more than 0 leaves out both the banished, at 0, and the killed, at -1. The name
  // test keeps the player's own record off the list.
  return other.FOLLOWER > 0 && other.UNAME != g.god.UNAME;
}

// The slot of the chosen god, 0 when the player aborts.
int choose_god(Game& g) {
  for (;;) {
    g.section = 2210;
    door::OUT_PUT(g.d, 2);
    say(g, "Gods who may be banished:", {.fg = 15});
    rule(g, 25);
    // Each listed name takes one draw from g.rng, the same source the contest uses later, so a
    // change to who is listed also shifts the contest's numbers.
    for (int i = 1; i <= gods(g); ++i)
      if (can_be_banished(g, i)) say(g, g.players.slot[i].UNAME, {.fg = list_colour(g)});
    rule(g, 25);
    std::string typed = ask(g, 40, 240, 0, "Who will it be this time (ENTER to abort)? ");
    if (typed.empty()) return 0;
    // The filter of the list is applied again, so typing the name of a god who was not offered is
    // refused. Slots count from 1, which leaves 0 free to mean an abort.
    for (int i = 1; i <= gods(g); ++i)
      if (can_be_banished(g, i) && same_name(g.players.slot[i].UNAME, typed)) return i;
    door::OUT_PUT(g.d, 2);
    say(g, "That god either doesn't exist or can't be chosen!", {.fg = 12});
    door::ENTER(g.d);
  }
}

// 1 for the sworn enemy (which wins when both hold), 3 for the ally, else 2.
int rank_of(const Game& g, const std::string& name) {
  if (name == g.god.ENEMY) return 1;
  if (name == g.god.ALLY) return 3;
  return 2;
}

void statistics(Game& g, const God& them, int rank) {
  g.section = 2220;
  const God& me = g.god;
  door::CLRSCRN(g.d, 0);
  door::OUT_PUT(g.d, 1);
  say(g, "Statistical Information:", {.fg = 15, .centre = 1});
  door::OUT_PUT(g.d, 1);
  door::DIS_PLAY(g.d, me.UNAME, {.fg = 14, .row = 4, .col = 15});
  door::DIS_PLAY(g.d, them.UNAME, {.fg = 14, .row = 4, .col = 41});
  door::DIS_PLAY(g.d,
                 "              \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                 "           \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
                 {.fg = 12, .row = 5, .col = 1});
  door::DIS_PLAY(g.d, "Followers:", {.fg = 14, .row = 6, .col = 1});
  door::DIS_PLAY(g.d, "Number of:", {.fg = 14, .row = 7, .col = 1});
  door::DIS_PLAY(g.d, "Miracle  :", {.fg = 14, .row = 8, .col = 1});
  door::DIS_PLAY(g.d, "Energy   :", {.fg = 14, .row = 9, .col = 1});
  door::DIS_PLAY(g.d, "Respect  :", {.fg = 14, .row = 10, .col = 1});
  door::DIS_PLAY(g.d, "Miscellaneous Notes: ", {.fg = 12, .row = 11, .col = 1});
  door::DIS_PLAY(g.d, me.FGOD, {.fg = 15, .row = 6, .col = 16});
  door::DIS_PLAY(g.d, them.FGOD, {.fg = 15, .row = 6, .col = 42});
  door::DIS_PLAY(g.d, integer_text(me.FOLLOWER), {.fg = 15, .row = 7, .col = 15});
  door::DIS_PLAY(g.d, integer_text(them.FOLLOWER), {.fg = 15, .row = 7, .col = 41});
  door::DIS_PLAY(g.d, miracle_name(g, me.MIRACLE), {.fg = 15, .row = 8, .col = 16});
  // The target's miracle is kept from the player although it adds to the defender's total in
  // draw_contest.
  door::DIS_PLAY(g.d, "Not Disclosed", {.fg = 12, .row = 8, .col = 42});
  door::DIS_PLAY(g.d, single_text(me.ENERGY), {.fg = 15, .row = 9, .col = 15});
  door::DIS_PLAY(g.d, single_text(them.ENERGY), {.fg = 15, .row = 9, .col = 41});
  door::DIS_PLAY(g.d, single_text(me.RESPECT), {.fg = 15, .row = 10, .col = 15});
  door::DIS_PLAY(g.d, single_text(them.RESPECT), {.fg = 15, .row = 10, .col = 41});
  const char* note = rank == 3   ? "^You have sworn an alliance with this god!^"
                     : rank == 2 ? "{None.{"
                                 : "}This god is your sworn enemy!}";
  door::DIS_PLAY(g.d, note, {.fg = 7, .row = 11, .col = 22, .newline = 1, .markup = 1});
}

// A banishment's loss of respect: below 26 it drops to 1, else by 25 (so
// 25.5 becomes 1, where the cut of a miracle's aftermath leaves .5).
float lowered_respect(float respect) { return respect < 26 ? 1 : respect - 25; }

// FGAINED!: half of `followers` rounded down, at least 1000.
float followers_gained(int32_t followers) {
  // Halving 5001 gives 2500, while 1500 gives 750 and is raised to 1000. The gain can thus exceed
  // what the loser had. A float holds whole numbers exactly only up to 16777216, so a larger half
  // may be rounded.
  double half = std::floor(followers / 2.0);
  return half < 1000 ? 1000.0f : static_cast<float>(half);
}

void success(Game& g, God& them) {
  g.section = 2250;
  // The gain has to be taken before the target's count is cleared, or it would come out as 1000
  // every time. With 5001 followers on the target and 400 on the player, the player ends with
  // 2900.
  float gained = followers_gained(them.FOLLOWER);
  them.FOLLOWER = 0;
  them.ENERGY = 5;
  them.RESPECT = lowered_respect(them.RESPECT);
  g.god.RESPECT += 10;
  g.god.FOLLOWER = add_followers(g.god.FOLLOWER, gained);
  door::OUT_PUT(g.d, 2);
  say(g, "You did it!  You banished }" + them.UNAME + "}!", {.fg = 14, .markup = 1});
  say(g, "You have gained the respect of a few more gods!", {.fg = 13});
  say(g, "But more importantly, you have converted }" + single_text(gained) + "}",
      {.fg = 11, .markup = 1});
  say(g,
      "of }" + them.UNAME + "'s} followers!  You now have }" + integer_text(g.god.FOLLOWER) +
          "}!",
      {.fg = 9, .markup = 1});
  door::ENTER(g.d);
  GROWTH_STEP(g);
}

// The mirror of success: the target gains half of the player's own followers, at least 1000, and
// the player loses all of them. A player with 3000 hands over 1500 and is left with 0. The session
// ends here, so control never returns to the menu.
[[noreturn]] void failure(Game& g, God& them, int rank) {
  g.section = 2260;
  float gained = followers_gained(g.god.FOLLOWER);
  them.FOLLOWER = add_followers(them.FOLLOWER, gained);
  g.god.FOLLOWER = 0;
  g.god.RESPECT = lowered_respect(g.god.RESPECT);
  them.RESPECT += 10;
  door::OUT_PUT(g.d, 2);
  say(g, "You know you shouldn't have tried this!", {.fg = 12});
  if (rank == 3)
    say(g, "Especially against an ^ally^, " + g.god.UNAME + "!", {.fg = 14, .markup = 1});
  say(g, "You are now the laughing stock of the Heavens!", {.fg = 14});
  say(g, "And to top it all off, YOU have now been banished!", {.fg = 14});
  say(g, "The next thing you know, you find yourself in Hell.", {.fg = 14});
  door::ENTER(g.d);
  save_and_exit(g);
}

}  // namespace

void banish_enemy(Game& g) {
  if (!warned(g)) return;
  int slot = choose_god(g);
  if (slot == 0) return;
  God& them = g.players.slot[slot];
  // The rank is fixed once, so the note on the statistics page and the factor on the defender's
  // value agree. A sworn enemy defends with factor 1 and an ally with 3, which makes a positive
  // draw three times as hard to beat.
  int rank = rank_of(g, them.UNAME);
  // Any key but Y or N draws the whole page again before asking, and an empty answer counts as N.
  // Leaving with N happens before either god is touched.
  for (;;) {
    statistics(g, them, rank);
    door::OUT_PUT(g.d, 2);
    std::string answer = ask_key(g, kQuestion, "N", 240, 15, 1);
    if (answer == "N") return;
    if (answer == "Y") break;
  }
  g.section = 2240;
  // Only ties repeat the draw, and neither god changes between rounds. A loss breaks out early,
  // and kMaxRedraws ties in a row end in the same failure, so the loop cannot run forever.
  for (int round = 0; round < kMaxRedraws; ++round) {
    Contest c = draw_contest(g, them, rank);
    if (c.attacker > c.defender) return success(g, them);
    if (c.attacker < c.defender) break;
  }
  failure(g, them, rank);
}

}  // namespace dv::game
