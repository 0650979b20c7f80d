#include "game/notices.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/ending.h"

namespace dv::game {

void banished_notice(Game& g) {
  g.section = 150;
  breaks(g, 2);
  say(g, 13, "An enemy has caused you to lose all your followers!");
  say(g, 13, "You were lucky this time...  The god only banished");
  say(g, 13, "you from the Heavens into the Ninth Level of Hell.");
  say(g, 12, "BE MORE CAREFUL NEXT TIME!");
  g.god.RESPECT = 1;
  g.god.FOLLOWER = 1000;
  door::ENTER(g.d);
}

void killed_notice(Game& g) {
  g.section = 160;
  breaks(g, 2);
  say(g, 13, "Sorry, " + g.god.UNAME + ", but this god has lost all His");
  say(g, 13, "followers and has been killed by another god!");
  say(g, 13, "You will need to start from scratch with only");
  say(g, 13, "100 followers, or else wait until the game's reset.");
  if (ask_key(g, "Do you still wish to play (Y/n)? ", "Y") != "Y") end_session(g);
  g.god.RESPECT = 1;
  g.god.FOLLOWER = 100;
}

}  // namespace dv::game
