#include "game/enemy_ally.h"

#include <optional>
#include <string>
#include <vector>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/league_list.h"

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

// True when some god of this board, in any standing, is named `typed`.
bool local_name(const Game& g, const std::string& typed) {
  for (int i = 1; i <= gods(g); ++i)
    if (same_name(g.players.slot[i].UNAME, typed)) return true;
  return false;
}

// The league's gods the relation may name: not the other relation, and short
// enough for the player file's line.
std::vector<LeagueLink::Addressee> far_candidates(Game& g, const Relation& r) {
  std::vector<LeagueLink::Addressee> out;
  if (!g.league) return out;
  for (const LeagueLink::Addressee& a : g.league->gods()) {
    const std::string tag = far_tag(a);
    if (tag.size() <= kMaxRelation && tag != g.god.*r.other) out.push_back(a);
  }
  return out;
}

// The league god `typed` names among `far`, by the letters' rules: "God@BOARD",
// or a name no god of this board bears and one other board's god does.
std::optional<LeagueLink::Addressee> far_choice(Game& g,
                                                const std::vector<LeagueLink::Addressee>& far,
                                                const std::string& typed) {
  if (!g.league) return std::nullopt;
  if (typed.find('@') == std::string::npos && local_name(g, typed)) return std::nullopt;
  std::optional<LeagueLink::Addressee> found = g.league->find(typed);
  if (!found) return std::nullopt;
  for (const LeagueLink::Addressee& a : far)
    if (a.god == found->god && a.board == found->board) return a;
  return std::nullopt;
}

// One pass from the cleared screen; true when the player has confirmed.
// `only` is the one board whose gods the player asked to see, if any.
bool declare_once(Game& g, const Relation& r, std::string& only) {
  g.section = r.first_section;
  door::CLRSCRN(g.d, 0);
  door::OUT_PUT(g.d, 1);
  say(g, r.chosen, {.fg = 13});
  door::OUT_PUT(g.d, 1);
  say(g, "You may choose:", {.fg = 15});
  rule(g, 17);
  const std::vector<LeagueLink::Addressee> far = far_candidates(g, r);
  PagedList list(g);
  if (only.empty()) {
    for (int i = 1; i <= gods(g); ++i) {
      if (!eligible(g, r, i)) continue;
      if (g.league) {
        list.line(g.players.slot[i].UNAME, list_colour(g));
      } else {
        say(g, g.players.slot[i].UNAME, {.fg = list_colour(g)});
      }
    }
  }
  list_league_gods(g, list, far, only);
  rule(g, 17);
  if (!far.empty()) one_board_hint(g);
  only.clear();
  std::string typed = ask(g, 40, 240, 1, r.prompt);
  if (typed.empty()) {
    g.section = r.first_section + 10;
    if (r.break_before_none) door::OUT_PUT(g.d, 1);
    say(g, r.none_line, {.fg = 13});
    if (ask_key(g, "Is this alright (Y/n)? ", "Y") != "Y") return false;
    g.god.*r.mine = "None";
    return true;
  }
  if (std::optional<std::string> board = board_asked(far, typed)) {
    only = *board;
    return false;
  }
  std::string chosen;
  for (int i = 1; i <= gods(g) && chosen.empty(); ++i)
    if (eligible(g, r, i) && same_name(g.players.slot[i].UNAME, typed))
      chosen = g.players.slot[i].UNAME;
  if (chosen.empty())
    if (std::optional<LeagueLink::Addressee> a = far_choice(g, far, typed)) chosen = far_tag(*a);
  if (!chosen.empty()) {
    g.section = r.first_section + 20;
    g.god.*r.mine = chosen;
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
  std::string only;
  while (!declare_once(g, kEnemy, only)) {
  }
}

void declare_ally(Game& g) {
  std::string only;
  while (!declare_once(g, kAlly, only)) {
  }
}

}  // namespace dv::game
