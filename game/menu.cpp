#include "game/menu.h"

// The hub of a session: the status screen and the command menu, to which
// every login, enrolment and action comes back.
#include <string>

#include "door/clock.h"
#include "door/input.h"
#include "door/output.h"
#include "door/textfile.h"
#include "game/action_kit.h"
#include "game/banish.h"
#include "game/data/file_names.h"
#include "game/data/numtext.h"
#include "game/devise.h"
#include "game/ending.h"
#include "game/enemy_ally.h"
#include "game/faiths.h"
#include "game/growth.h"
#include "game/letters.h"
#include "game/miracle.h"
#include "platform/basic.h"

namespace dv::game {

namespace {

using door::DIS_PLAY;

// The double-line rule above and below the status (byte 205).
std::string rule() { return std::string(61, '\xCD'); }

// The best miracle's name; a number outside the table (possible only by
// editing) shows no name.
std::string best_miracle(const Game& g) {
  int m = static_cast<int>(g.god.MIRACLE);
  return m >= 1 && m <= kMiracles ? g.miracles.slot[m].MNAME : "";
}

// Let the Time Pass: a pause with dots, and a growth step of its own.
void let_time_pass(Game& g) {
  g.section = 1100;
  DIS_PLAY(g.d, "              You allow a few thousand years to pass.", {.fg = 12, .row = 22});
  dot(g, ".", {.fg = 10});
  dot(g, ".", {.fg = 11});
  dot(g, "Done!", {.fg = 14});
  door::ENTER(g.d);
  GROWTH_STEP(g);
}

void show_menu(Game& g) {
  door::OUT_PUT(g.d, 2);
  say(g, "You may perform one of the following tasks:", {.fg = 14});
  door::OUT_PUT(g.d, 1);
  static const char* const kLines[] = {
      "   (}A}) Declare Ally        (}M}) Perform Miracle        (}V}) View other Faiths",
      "   (}W}) Work With Ally      (}D}) Devise a Miracle       (}R}) Show Some Respect",
      "   (}E}) Declare Enemy       (}P}) Let the Time Pass      (^?^) Help on Commands",
      "   (}B}) Banish Enemy        (}S}) Send a Messenger       ({Q{) Quit to the BBS!"};
  for (const char* line : kLines) DIS_PLAY(g.d, line, {.fg = 2, .newline = 1, .markup = 1});
  door::OUT_PUT(g.d, 1);
}

void help(Game& g) { door::SEND(g.d, kInstructionsText, 1, 1); }

// The menu's keys and the commands they run.
constexpr struct {
  char key;
  void (*run)(Game&);
} kCommands[] = {
    {'A', declare_ally},   {'M', perform_miracle}, {'V', view_faiths},    {'W', work_with_ally},
    {'D', devise_miracle}, {'R', show_respect},    {'E', declare_enemy},  {'P', let_time_pass},
    {'?', help},           {'B', banish_enemy},    {'S', send_messenger}, {'Q', quit_game},
};

// Runs the command for `key`; false when the key names none.
bool dispatch(Game& g, const std::string& key) {
  if (key.size() != 1) return false;
  for (const auto& c : kCommands) {
    if (c.key == key[0]) {
      c.run(g);
      return true;
    }
  }
  return false;
}

}  // namespace

void status_screen(Game& g) {
  g.section = 170;
  const God& god = g.god;
  DIS_PLAY(g.d, "Look at what an awesome God you are, " + god.UNAME + " . . . . .",
           {.fg = 15, .row = 2, .col = 1, .newline = 1});
  say(g, rule(), {.fg = 12, .col = 1});
  DIS_PLAY(g.d, "Followers: ", {.fg = 2, .col = 1});
  DIS_PLAY(g.d, integer_text(god.FOLLOWER), {.fg = 15});
  DIS_PLAY(g.d, "   Respect: ", {.fg = 2});
  DIS_PLAY(g.d, single_text(god.RESPECT), {.fg = 15});
  DIS_PLAY(g.d, "   Energy:", {.fg = 2});
  say(g, single_text(god.ENERGY), {.fg = 15});
  DIS_PLAY(g.d, "Sworn Enemy: ", {.fg = 3, .col = 1});
  DIS_PLAY(g.d, god.ENEMY, {.fg = 15});
  DIS_PLAY(g.d, "   Sworn Ally: ", {.fg = 3});
  say(g, god.ALLY, {.fg = 15});
  DIS_PLAY(g.d, "Your followers are called: ", {.fg = 13, .col = 1});
  say(g, god.FGOD, {.fg = 15});
  DIS_PLAY(g.d, "Best Miracle you can perform: ", {.fg = 10, .col = 1});
  say(g, best_miracle(g), {.fg = 15});
  say(g, rule(), {.fg = 12, .col = 1});
}

void command_menu(Game& g) {
  for (;;) {
    g.section = 1000;
    door::CLRSCRN(g.d, 0);
    GROWTH_STEP(g);
    status_screen(g);
    show_menu(g);
    std::string key = door::IN_PUT(g.d, {.maxlen = 1,
                                         .timeout = 240,
                                         .echofg = 15,
                                         .autoenter = 1,
                                         .prompt = "What do you wish to do? ",
                                         .promptfg = 14});
    if (!dispatch(g, platform::upper(key))) {
      DIS_PLAY(g.d, "NOT A VALID CHOICE!",
               {.fg = 12, .blink = 1, .beep = 1, .row = 22, .centre = 1});
      door::ENTER(g.d);
    }
  }
}

}  // namespace dv::game
