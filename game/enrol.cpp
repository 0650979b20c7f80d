// A newcomer: the two documents, the question whether to play, a free slot,
// and a god's name and a followers' name that no other god uses.
#include <string>

#include "door/input.h"
#include "door/output.h"
#include "door/textfile.h"
#include "game/action_kit.h"
#include "game/flow.h"
#include "platform/basic.h"

namespace dv::game {

namespace {

using door::DIS_PLAY;

// Gods in the database stay below this count.
constexpr int kFullAt = 99;

// A one-key question answered with Enter for yes; the answer upper-cased.
std::string ask(Game& g, const std::string& prompt, int echobg, int fg) {
  door::IN_PUT(g.d, 1, 240, 15, echobg, 1, prompt, fg, 0, 0, 0, 1);
  return platform::upper(g.d.s.RESPONSE);
}

void offer(Game& g, const std::string& prompt, const std::string& file) {
  if (ask(g, prompt, 1, 11) != "N") door::SEND(g.d, file, 1, 1);
}

void offer_documents(Game& g) {
  g.section = 120;
  DIS_PLAY(g.d, "NEW PLAYER!!!", {.fg = 12, .row = 1, .newline = 1});
  say(g, "The game background explains (briefly) what the game is about.", {.fg = 11});
  say(g, "And you'll only get this ONE CHANCE to read it!", {.fg = 11});
  offer(g, "Would you like to read the game background (Y/n)? ", "HEAVENS.DOC");
  door::OUT_PUT(g.d, 2);
  say(g, "The game instructions are a MUST READ if you want to win.", {.fg = 11});
  offer(g, "Would you like to read the instructions (Y/n)? ", "PLAYER.DOC");
}

// True when `name` equals a field of slots 1 to USERS, letter case aside.
bool taken(const PlayerTable& t, const std::string& name, std::string God::*field) {
  std::string wanted = platform::upper(name);
  int users = static_cast<int>(t.USERS);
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
    door::IN_PUT(g.d, 30, 240, 15, 0, 1, prompt, 14, 0, 0, 0, 1);
    std::string name = g.d.s.RESPONSE;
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
  if (ask(g, "Do you still want to play (Y/n)?", 1, 14) == "N") end_session(g);
  g.players.USERS += 1;
  if (g.players.USERS >= kFullAt) database_full(g);
  g.ID = g.players.USERS;
  God god;
  for (;;) {
    g.section = 130;
    god.UNAME = unique_name(g, g.players, kGodPrompt, &God::UNAME, 2);
    g.section = 131;
    god.FGOD = unique_name(g, g.players, kFollowersPrompt, &God::FGOD, 0);
    std::string answer = ask(g, "Is this correct (Y/n)? ", 0, 14);
    if (answer.empty() || answer == "Y") break;
  }
  god.GNAME = g.d.s.NAME;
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
