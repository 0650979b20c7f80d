/*
 * Lets the player name another god, or nobody, as his enemy or his ally. Both commands run one
 * routine, driven by a constant record that supplies the texts, colours, section numbers and the
 * two god fields involved. Each pass lists the eligible gods, matches the typed name against them
 * and asks for confirmation. The choice is kept in the current god as a name, not as a slot
 * number.
 */
#include "game/enemy_ally.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"

namespace dv::game {

namespace {

// What tells the two flows apart.
struct Relation {
  // Base of the section numbers: choosing nobody adds 10 and naming a god adds 20, so the enemy
  // flow uses 2400, 2410 and 2420.
  int first_section;
  const char* chosen;     // the opening line
  const char* prompt;     // the name prompt
  const char* none_line;  // the line for choosing nobody
  bool break_before_none;
  const char* confirm;  // "Your new ... is }"
  int confirm_colour;
  // Pointers to members let the shared routine write ENEMY in one flow and ALLY in the other
  // without branching.
  std::string God::*mine;   // the relation being declared
  std::string God::*other;  // the relation whose god is left out
};

const Relation kEnemy{2400,
                      "You have chosen to declare a new enemy!",
                      "Who will your new enemy be (ENTER for None)? ",
                      "You have elected to have no sworn enemies at this time.",
                      false,
                      "Your new enemy is }",
                      13,
                      &God::ENEMY,
                      &God::ALLY};

const Relation kAlly{2600,
                     "You have chosen to declare a new ally!",
                     "Who will your new ally be (ENTER for None)? ",
                     "You have elected to have no sworn alliances at this time.",
                     true,
                     "Your new ally is }",
                     12,
                     &God::ALLY,
                     &God::ENEMY};

bool eligible(const Game& g, const Relation& r, int i) {
  const God& other = g.players.slot[i];
  // Leaving out the god in the opposite relation keeps one god from being chosen as both enemy and
  // ally.
  return other.FOLLOWER > 0 && other.UNAME != g.god.UNAME && other.UNAME != g.god.*r.other;
}

// One pass from the cleared screen; true when the player has confirmed.
bool declare_once(Game& g, const Relation& r) {
  g.section = r.first_section;
  door::CLRSCRN(g.d, 0);
  door::OUT_PUT(g.d, 1);
  say(g, r.chosen, {.fg = 13});
  door::OUT_PUT(g.d, 1);
  say(g, "You may choose:", {.fg = 15});
  rule(g, 17);
  for (int i = 1; i <= gods(g); ++i)
    if (eligible(g, r, i)) say(g, g.players.slot[i].UNAME, {.fg = list_colour(g)});
  rule(g, 17);
  std::string typed = ask(g, 40, 240, 1, r.prompt);
  if (typed.empty()) {
    g.section = r.first_section + 10;
    if (r.break_before_none) door::OUT_PUT(g.d, 1);
    say(g, r.none_line, {.fg = 13});
    if (ask_key(g, "Is this alright (Y/n)? ", "Y") != "Y") return false;
    g.god.*r.mine = "None";
    return true;
  }
  for (int i = 1; i <= gods(g); ++i) {
    // Eligibility is tested again because the typed name may belong to a god who was not listed;
    // such a name falls through to the refusal below.
    if (!eligible(g, r, i) || !same_name(g.players.slot[i].UNAME, typed)) continue;
    g.section = r.first_section + 20;
    // The name is stored in the table's spelling and before the question. After a no it stays in
    // the field until a later pass overwrites it, which works because the callers loop until a
    // choice is confirmed.
    g.god.*r.mine = g.players.slot[i].UNAME;
    say(g, r.confirm + g.god.*r.mine + "}.", {.fg = r.confirm_colour, .markup = 1});
    return ask_key(g, "Is this correct (Y/n)? ", "Y") == "Y";
  }
  door::OUT_PUT(g.d, 2);
  say(g, "}" + typed + "} is an incorrect selection!", {.fg = 12, .markup = 1});
  door::ENTER(g.d);
  return false;
}

}  // namespace

void declare_enemy(Game& g) {
  while (!declare_once(g, kEnemy)) {
  }
}

void declare_ally(Game& g) {
  while (!declare_once(g, kAlly)) {
  }
}

}  // namespace dv::game
