/*
 * Tells a returning god of his fall and gives him a new start in g.god, leaving g.players
 * untouched. The login picks the notice by follower count, 0 for banished and below 0 for killed,
 * and a god who plays on leaves either one with a positive count.
 */
#include "game/notices.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/ending.h"

namespace dv::game {

void banished_notice(Game& g) {
  g.section = 150;
  door::OUT_PUT(g.d, 2);
  say(g, "An enemy has caused you to lose all your followers!", {.fg = 13});
  say(g, "You were lucky this time...  The god only banished", {.fg = 13});
  say(g, "you from the Heavens into the Ninth Level of Hell.", {.fg = 13});
  say(g, "BE MORE CAREFUL NEXT TIME!", {.fg = 12});
  g.god.RESPECT = 1;
  g.god.FOLLOWER = 1000;
  door::ENTER(g.d);
}

void killed_notice(Game& g) {
  g.section = 160;
  door::OUT_PUT(g.d, 2);
  say(g, "Sorry, " + g.god.UNAME + ", but this god has lost all His", {.fg = 13});
  say(g, "followers and has been killed by another god!", {.fg = 13});
  say(g, "You will need to start from scratch with only", {.fg = 13});
  say(g, "100 followers, or else wait until the game's reset.", {.fg = 13});
  // An answer other than Y ends the session here, so the new start below is not given.
  if (ask_key(g, "Do you still wish to play (Y/n)? ", "Y") != "Y") end_session(g);
  g.god.RESPECT = 1;
  g.god.FOLLOWER = 100;
}

}  // namespace dv::game
