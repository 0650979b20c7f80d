/*
 * Takes a first-time caller past two optional texts and a last chance to leave, through the
 * capacity check, to a confirmed pair of unused names and the starting values in g.god. The count
 * in g.players.USERS is raised before the names are asked, so the name check also covers the
 * newcomer's own slot. The new god is held in g.god; save_and_exit copies him to his slot, using
 * the g.ID set here. Declining to play or finding no room ends in end_session, which does not
 * rewrite the player file.
 */
#include "game/enrol.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "door/textfile.h"
#include "game/action_kit.h"
#include "game/data/file_names.h"
#include "game/ending.h"
#include "platform/basic.h"

namespace dv::game {

namespace {

using door::DIS_PLAY;

void offer(Game& g, const std::string& prompt, const std::string& file) {
  std::string answer = door::IN_PUT(g.d, {.maxlen = 1,
                                          .timeout = 240,
                                          .echofg = 15,
                                          .echobg = 1,
                                          .autoenter = 1,
                                          .prompt = prompt,
                                          .promptfg = 11});
  // Anything but N sends the text, so an empty answer counts as yes.
  if (platform::upper(answer) != "N") door::SEND(g.d, file, 1, 1);
}

void offer_documents(Game& g) {
  g.section = 120;
  DIS_PLAY(g.d, "NEW PLAYER!!!", {.fg = 12, .row = 1, .newline = 1});
  say(g, "The game background explains (briefly) what the game is about.", {.fg = 11});
  say(g, "And you'll only get this ONE CHANCE to read it!", {.fg = 11});
  offer(g, "Would you like to read the game background (Y/n)? ", kBackgroundText);
  door::OUT_PUT(g.d, 2);
  say(g, "The game instructions are a MUST READ if you want to win.", {.fg = 11});
  offer(g, "Would you like to read the instructions (Y/n)? ", kInstructionsText);
}

// True when `name` equals a field of slots 1 to USERS, letter case aside.
bool taken(const PlayerTable& t, const std::string& name, std::string God::*field) {
  std::string wanted = platform::upper(name);
  int users = static_cast<int>(t.USERS);
  // USERS is a float count, and the second bound keeps the scan inside the table should it exceed
  // 100. FOLLOWER is not looked at, so banished and killed gods keep their names reserved.
  for (int i = 1; i <= users && i <= kPlayerSlots; ++i)
    if (platform::upper(t.slot[i].*field) == wanted) return true;
  return false;
}

void name_in_use(Game& g) {
  say(g, "That name is in use by another player.", {.fg = 12});
  say(g, "Please choose another.", {.fg = 12});
}

const char* const kGodPrompt = "What name shall you be known by (30 max)? ";
const char* const kFollowersPrompt = "Name of your Faithful Followers (30 max)? ";

// Asks for a name until one free in `t` is typed; `gap` line ends before
// each asking.
std::string unique_name(Game& g, const PlayerTable& t, const std::string& prompt,
                        std::string God::*field, int gap) {
  for (;;) {
    door::OUT_PUT(g.d, gap);
    std::string name = door::IN_PUT(g.d, {.maxlen = kNameMax,
                                          .timeout = 240,
                                          .echofg = 15,
                                          .autoenter = 1,
                                          .prompt = prompt,
                                          .promptfg = 14});
    // During enrolment USERS already counts the newcomer's slot; while that slot is blank, an
    // empty name matches it and is refused.
    if (!taken(t, name, field)) return name;
    name_in_use(g);
  }
}

}  // namespace

void database_full(Game& g) {
  g.section = 135;
  door::OUT_PUT(g.d, 2);
  say(g, "Sorry, but the user database is full.", {.fg = 3});
  say(g, "You will have to wait until the game is reset in order to play.", {.fg = 3});
  say(g, "You may wish to ask your sysop about resetting the game.", {.fg = 3});
  say(g, "Now sending you back to the BBS...", {.fg = 3});
  end_session(g);
}

// Checks against `now` instead of g.players and replaces one name in g.god, leaving the other name
// and the slots as they were.
void rename_newcomer(Game& g, const PlayerTable& now, bool followers) {
  door::OUT_PUT(g.d, 2);
  name_in_use(g);
  if (followers) {
    g.god.FGOD = unique_name(g, now, kFollowersPrompt, &God::FGOD, 0);
  } else {
    g.god.UNAME = unique_name(g, now, kGodPrompt, &God::UNAME, 2);
  }
}

void enrol(Game& g) {
  offer_documents(g);
  g.section = 125;
  door::OUT_PUT(g.d, 2);
  std::string answer = door::IN_PUT(g.d, {.maxlen = 1,
                                          .timeout = 240,
                                          .echofg = 15,
                                          .echobg = 1,
                                          .autoenter = 1,
                                          .prompt = "Do you still want to play (Y/n)?",
                                          .promptfg = 14});
  if (platform::upper(answer) == "N") end_session(g);
  // The count includes the newcomer when it is tested: 97 gods become 98 and he gets slot 98,
  // while 98 become 99 and he is turned away.
  g.players.USERS += 1;
  if (g.players.USERS >= kFullAt) database_full(g);
  g.ID = g.players.USERS;
  God god;
  for (;;) {
    g.section = 130;
    god.UNAME = unique_name(g, g.players, kGodPrompt, &God::UNAME, 2);
    g.section = 131;
    god.FGOD = unique_name(g, g.players, kFollowersPrompt, &God::FGOD, 0);
    // Any answer but Y asks for both names again; g.god stays untouched until the pair is
    // confirmed.
    if (ask_key(g, "Is this correct (Y/n)? ", "Y") == "Y") break;
  }
  god.GNAME = g.d.s.NAME;
  // Left unchanged, these values give a score of 1000 * 5 / 100 = 50 at the end of the session.
  god.FOLLOWER = 1000;
  god.MIRACLE = 1;
  god.ENERGY = 5;
  god.RESPECT = 5;
  god.ENEMY = "None";
  god.ALLY = "None";
  god.CONDITION = "";
  god.FPOWER = god.FDEFENSE = god.FIQ = 1;
  g.god = god;
}

}  // namespace dv::game
