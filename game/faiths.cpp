#include "game/faiths.h"

#include <optional>
#include <string>
#include <vector>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/data/numtext.h"
#include "game/far_gods.h"
#include "game/league_list.h"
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
  // An ally of another board works from his board's roster; his gain is
  // settled there.
  const std::optional<God> far = partner ? std::nullopt : far_god(g, g.god.ALLY);
  const God none;
  const God& p = partner ? *partner : far ? *far : none;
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
  if (far)
    g.far_acts.push_back({.kind = ActKind::kWork,
                          .by = me.UNAME,
                          .to = far_address(g.god.ALLY),
                          .followers = platform::round_int32(shown)});
  g.WORKING += 1;
  say(g, "You gained }" + single_text(shown) + "} followers each!", {.fg = 14, .markup = 1});
  door::ENTER(g.d);
}

namespace {

// True when some god of this board, in any standing, is named `typed`.
bool local_name(const Game& g, const std::string& typed) {
  for (int i = 1; i <= gods(g); ++i)
    if (same_name(g.players.slot[i].UNAME, typed)) return true;
  return false;
}

// The gods of other boards with more followers than the player.
std::vector<God> mightier_far_gods(Game& g) {
  std::vector<God> out;
  if (!g.league) return out;
  for (const LeagueLink::Addressee& a : g.league->gods())
    if (std::optional<God> f = far_god(g, far_tag(a)))
      if (f->FOLLOWER > g.god.FOLLOWER) out.push_back(*f);
  return out;
}

// The god of another board the player may honour under the name typed, by
// the letters' rules ("God@BOARD", or a name only one other board has and no
// god of this board bears); never the sworn enemy.
std::optional<God> honoured_far_god(Game& g, const std::vector<God>& mightier,
                                    const std::string& typed) {
  if (!g.league) return std::nullopt;
  if (typed.find('@') == std::string::npos && local_name(g, typed)) return std::nullopt;
  std::optional<LeagueLink::Addressee> a = g.league->find(typed);
  if (!a) return std::nullopt;
  for (const God& f : mightier)
    if (f.UNAME == far_tag(*a) && f.UNAME != g.god.ENEMY) return f;
  return std::nullopt;
}

// The slot of the god the player may honour under the name typed, 0 if none.
int honoured_slot(const Game& g, const std::string& typed) {
  for (int i = 1; i <= gods(g); ++i) {
    const God& other = g.players.slot[i];
    // Only a strictly larger following qualifies, and the player's sworn enemy is refused even
    // then.
    if (other.FOLLOWER > g.god.FOLLOWER && other.UNAME != g.god.ENEMY &&
        same_name(other.UNAME, typed))
      return i;
  }
  return 0;
}

// The lines after respect shown to `name`, and the player's growth step.
void honoured(Game& g, const std::string& name) {
  door::OUT_PUT(g.d, 2);
  say(g, "You show respect to a mighty one: }" + name + "}.", {.fg = 11, .markup = 1});
  say(g, "He gains a few followers, and sends you his blessings.", {.fg = 2});
  door::ENTER(g.d);
  GROWTH_STEP(g);
}

}  // namespace

void show_respect(Game& g) {
  for (;;) {
    g.section = 5000;
    door::CLRSCRN(g.d, 0);
    door::OUT_PUT(g.d, 1);
    say(g, "Gods you may show respect to:", {.fg = 15});
    rule(g, 29);
    const std::vector<God> far = mightier_far_gods(g);
    PagedList list(g);
    for (int i = 1; i <= gods(g); ++i) {
      const God& other = g.players.slot[i];
      int colour = list_colour(g);
      if (other.FOLLOWER <= g.god.FOLLOWER) continue;
      const std::string line = other.UNAME + "    (}" + integer_text(other.FOLLOWER) + "})";
      if (g.league) {
        list.line(line, colour, 1);
      } else {
        say(g, line, {.fg = colour, .markup = 1});
      }
    }
    for (const God& f : far) {
      if (list.stopped()) break;
      list.line(f.UNAME + "    (}" + integer_text(f.FOLLOWER) + "})", list_colour(g), 1);
    }
    rule(g, 29);
    std::string typed = ask(g, kNameMax, 240, 0, "Which god do you choose (ENTER aborts)? ");
    if (typed.empty()) return;
    int i = honoured_slot(g, typed);
    if (i == 0)
      if (std::optional<God> f = honoured_far_god(g, far, typed)) {
        g.section = 5010;
        g.far_acts.push_back({.kind = ActKind::kRespect,
                              .by = g.god.UNAME,
                              .to = far_address(f->UNAME),
                              .respect = 3});
        return honoured(g, f->UNAME);
      }
    if (i != 0) {
      g.section = 5010;
      God& mighty = g.players.slot[i];
      mighty.RESPECT += 3;
      return honoured(g, mighty.UNAME);
    }
    door::OUT_PUT(g.d, 2);
    say(g, "You may not show respect to this god!", {.fg = 12});
    door::ENTER(g.d);
  }
}

}  // namespace dv::game
