/*
 * Shows a god at login what befell him while away. The banished and killed notices also reset his
 * respect and followers in memory, writing no file themselves. The league path changes nothing on
 * his record: it takes the waiting notices in one go, words each by the kind of act, and pauses
 * once after the last.
 */
#include "game/notices.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/data/numtext.h"
#include "game/ending.h"
#include "game/shared_files.h"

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
  // Asked before the record is touched, so an answer other than Y reaches end_session with respect
  // and followers not yet reset.
  if (ask_key(g, "Do you still wish to play (Y/n)? ", "Y") != "Y") end_session(g);
  g.god.RESPECT = 1;
  g.god.FOLLOWER = 100;
}

namespace {

// The lines of one notice, in the banished notice's colour.
void far_notice(Game& g, const FarNotice& n) {
  const std::string who = "}" + n.act.by + "} of board }" + n.from_board + "}";
  switch (n.act.kind) {
    case ActKind::kWork:
      say(g, who + " worked with you: you gained}" + integer_text(n.act.followers) +
                 "} followers!",
          {.fg = 14, .markup = 1});
      return;
    case ActKind::kRespect:
      say(g, who + " showed you respect!", {.fg = 11, .markup = 1});
      return;
    // Only a miracle goes on past the switch, as it alone has a loss and an outcome to tell.
    case ActKind::kMiracle:
      break;
  }
  say(g, who + " performed a miracle against you!", {.fg = 13, .markup = 1});
  // Returns before the loss and the outcome, so neither is reported for a god who was already
  // dead.
  if (!n.took) {
    say(g, "You were already dead: the miracle found nothing to take.", {.fg = 13});
    return;
  }
  // A loss of 0 gets no line, but the outcome is still told: lost 250 with kBanished gives two
  // lines after the heading, lost 0 gives one.
  if (n.lost != 0)
    say(g, "You lost}" + integer_text(n.lost) + "} of your }" + g.god.FGOD + "}!",
        {.fg = 13, .markup = 1});
  switch (n.act.outcome) {
    case Outcome::kNone:
      break;
    case Outcome::kKilled:
      say(g, "Then the god rid the Heavens of you!", {.fg = 12});
      break;
    case Outcome::kBanished:
      say(g, "Then the god banished you into the Ninth Level of Hell!", {.fg = 12});
      break;
    case Outcome::kEluded:
      say(g, "You eluded the god's plot to kill you, but the gods banished you both.",
          {.fg = 13});
      break;
    case Outcome::kSpared:
      say(g, "The god failed to banish you: you gained }1000} followers!",
          {.fg = 13, .markup = 1});
      break;
  }
}

}  // namespace

void league_notices(Game& g) {
  // Must come first, because take_league_notices uses g.league without testing it.
  if (!g.league) return;
  // The lock is released when this call returns, so no other node waits while the caller reads. A
  // failure inside it yields an empty list, and login goes on.
  std::vector<FarNotice> notices = take_league_notices(g);
  // With nothing to tell, the caller gets no blank lines and no pause.
  if (notices.empty()) return;
  g.section = 145;
  door::OUT_PUT(g.d, 2);
  for (const FarNotice& n : notices) far_notice(g, n);
  door::ENTER(g.d);
}

}  // namespace dv::game
