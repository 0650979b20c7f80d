#include "game/faiths.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/data/numtext.h"
#include "game/growth.h"
#include "platform/basic.h"

namespace dv::game {

void view_faiths(Game& g) {
  g.section = 4600;
  door::CLRSCRN(g.d, 0);
  door::OUT_PUT(g.d, 1);
  say(g, "Faiths and size of each:", {.fg = 15});
  rule(g, 23);
  for (int i = 1; i <= gods(g); ++i) {
    const God& other = g.players.slot[i];
    int colour = list_colour(g);
    if (other.FOLLOWER > 0 && other.UNAME != g.god.UNAME)
      say(g, other.FGOD + "   (}" + integer_text(other.FOLLOWER) + "})",
          {.fg = colour, .markup = 1});
  }
  rule(g, 23);
  door::ENTER(g.d);
}

void work_with_ally(Game& g) {
  g.section = 4800;
  door::OUT_PUT(g.d, 2);
  if (g.WORKING > 2) {
    say(g, "You can't always rely on your allies.  Do some of your own work!", {.fg = 12});
    door::ENTER(g.d);
    return;
  }
  say(g, "You work with your ally to gain followers...", {.fg = 14});
  // The last god bearing the ally's name is the partner; without one the
  // player works alone, as with a partner whose values are all 0.
  God* partner = nullptr;
  for (int i = 1; i <= gods(g); ++i)
    if (g.players.slot[i].UNAME == g.god.ALLY) partner = &g.players.slot[i];
  const God none;
  const God& p = partner ? *partner : none;
  God& me = g.god;
  double together = static_cast<double>(p.FOLLOWER) + me.FOLLOWER;
  double iq = static_cast<double>(p.FIQ) + me.FIQ;
  double power = static_cast<double>(p.FPOWER) + me.FPOWER;
  double final_gain = (iq + power) * together - 5 * together -
                      (static_cast<double>(me.FIQ) + me.FPOWER + me.FOLLOWER);
  if (final_gain > 100000) final_gain = 100000;
  if (final_gain < 100) final_gain = 100;
  float shown = static_cast<float>(final_gain);
  me.FOLLOWER = platform::round_int32(static_cast<double>(me.FOLLOWER) + shown);
  if (partner)
    partner->FOLLOWER = platform::round_int32(static_cast<double>(partner->FOLLOWER) + shown);
  g.WORKING += 1;
  say(g, "You gained }" + single_text(shown) + "} followers each!", {.fg = 14, .markup = 1});
  door::ENTER(g.d);
}

namespace {

// The slot of the god the player may honour under the name typed, 0 if none.
int honoured_slot(const Game& g, const std::string& typed) {
  for (int i = 1; i <= gods(g); ++i) {
    const God& other = g.players.slot[i];
    if (other.FOLLOWER > g.god.FOLLOWER && other.UNAME != g.god.ENEMY &&
        same_name(other.UNAME, typed))
      return i;
  }
  return 0;
}

}  // namespace

void show_respect(Game& g) {
  for (;;) {
    g.section = 5000;
    door::CLRSCRN(g.d, 0);
    door::OUT_PUT(g.d, 1);
    say(g, "Gods you may show respect to:", {.fg = 15});
    rule(g, 29);
    for (int i = 1; i <= gods(g); ++i) {
      const God& other = g.players.slot[i];
      int colour = list_colour(g);
      if (other.FOLLOWER > g.god.FOLLOWER)
        say(g, other.UNAME + "    (}" + integer_text(other.FOLLOWER) + "})",
            {.fg = colour, .markup = 1});
    }
    rule(g, 29);
    std::string typed = ask(g, kNameMax, 240, 0, "Which god do you choose (ENTER aborts)? ");
    if (typed.empty()) return;
    int i = honoured_slot(g, typed);
    if (i != 0) {
      g.section = 5010;
      God& mighty = g.players.slot[i];
      mighty.RESPECT += 3;
      door::OUT_PUT(g.d, 2);
      say(g, "You show respect to a mighty one: }" + mighty.UNAME + "}.",
          {.fg = 11, .markup = 1});
      say(g, "He gains a few followers, and sends you his blessings.", {.fg = 2});
      door::ENTER(g.d);
      GROWTH_STEP(g);
      return;
    }
    door::OUT_PUT(g.d, 2);
    say(g, "You may not show respect to this god!", {.fg = 12});
    door::ENTER(g.d);
  }
}

}  // namespace dv::game
