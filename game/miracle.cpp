#include "game/miracle.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "door/input.h"
#include "door/output.h"
#include "door/textfile.h"
#include "game/action_kit.h"
#include "game/aftermath.h"
#include "game/data/file_names.h"
#include "game/data/numtext.h"
#include "game/ending.h"
#include "game/far_gods.h"
#include "game/growth.h"
#include "platform/basic.h"

namespace dv::game {

namespace {

void refuse(Game& g, const char* text) {
  door::OUT_PUT(g.d, 2);
  say(g, text, {.fg = 12});
  door::ENTER(g.d);
}

// The best row the god may use, held to the table's rows.
int usable_rows(const Game& g) {
  // The negated test also turns NaN away, and the cast comes only after both bounds are checked,
  // since converting an out-of-range float to int is undefined. A best of 3.7 lists 3 rows.
  float best = g.god.MIRACLE;
  if (!(best >= 1)) return 0;
  return best >= kMiracles ? kMiracles : static_cast<int>(best);
}

// The miracle row the answer names, 0 when it names none (empty, not a
// number, not a whole number from 1 up), or -1 for a row above the best.
int chosen_row(const Game& g, const std::string& answer) {
  double spell = platform::val(answer);
  // With a best of 3, "2.5" gives 0 and aborts, "4" gives -1 and "3" gives 3.
  if (spell < 1 || spell != std::floor(spell)) return 0;
  if (spell > g.god.MIRACLE || spell > kMiracles) return -1;
  return static_cast<int>(spell);
}

// The slot of the god named exactly as ENEMY, 0 when none.
int enemy_slot(const Game& g) {
  for (int i = 1; i <= gods(g); ++i)
    if (g.players.slot[i].UNAME == g.god.ENEMY) return i;
  return 0;
}

struct Flags {
  bool gain = false;
  bool loss = false;
};

// Draws until neither comparison ties; a flag once raised stays raised.
Flags draw_flags(Game& g, const Miracle& m, const God& enemy) {
  Flags f;
  // A strength s draws a whole number from 0 to s. If MDEFENSE draws 7 against 4 while the other
  // pair ties at 3, gain is raised and all four are drawn again, so a later round can add loss but
  // not take gain back. The cap is needed because two strengths of 0 tie in every round.
  for (int round = 0; round < kMaxRedraws; ++round) {
    double mpwr = std::floor(g.rng.rnd() * (static_cast<double>(m.MPOWER) + 1));
    double mdef = std::floor(g.rng.rnd() * (static_cast<double>(m.MDEFENSE) + 1));
    double fpwr = std::floor(g.rng.rnd() * (static_cast<double>(enemy.FPOWER) + 1));
    double fdef = std::floor(g.rng.rnd() * (static_cast<double>(enemy.FDEFENSE) + 1));
    if (mdef > fpwr) f.gain = true;
    if (mpwr > fdef) f.loss = true;
    if (mdef != fpwr && mpwr != fdef) break;
  }
  return f;
}

// INT(F / (RND x 600)), held to the 32-bit range; a divisor of exactly 0
// gives the range's end on the side of F's sign (0 for F = 0).
int32_t amount(Game& g, int32_t followers) {
  // With 6000 followers a draw of 0.5 gives 6000 / 300 = 20. A draw below 1/600 makes the divisor
  // less than 1, so the result can exceed the count it came from.
  double divisor = g.rng.rnd() * 600.0;
  if (divisor == 0) {
    if (followers > 0) return std::numeric_limits<int32_t>::max();
    if (followers < 0) return std::numeric_limits<int32_t>::min();
    return 0;
  }
  return saturate(followers / divisor);
}

void show_results(Game& g, int row, const Flags& f, int32_t gain, int32_t loss,
                  const God& enemy) {
  g.section = 4240;
  door::SEND(g.d, miracle_story_file(row), 0, 1);
  door::OUT_PUT(g.d, 2);
  if (!f.gain) say(g, "You didn't gain any new followers.", {.fg = 2});
  if (!f.loss)
    say(g, "}" + enemy.UNAME + "} didn't lose any followers.", {.fg = 2, .markup = 1});
  if (f.gain)
    say(g, "You converted}" + integer_text(gain) + "} followers!", {.fg = 2, .markup = 1});
  if (f.loss)
    say(g,
        "}" + enemy.UNAME + "} lost}" + integer_text(loss) + "} of thier }" + enemy.FGOD + "}!",
        {.fg = 2, .markup = 1});
}

[[noreturn]] void lost_all_followers(Game& g) {
  g.section = 4260;
  g.god.RESPECT = cut_respect(g.god.RESPECT);
  door::OUT_PUT(g.d, 2);
  say(g, "You lost all your followers!  What a god you are!", {.fg = 2});
  say(g, "Come back when you can perform a real Miracle!", {.fg = 2});
  door::ENTER(g.d);
  save_and_exit(g);
}

}  // namespace

void perform_miracle(Game& g) {
  g.section = 4200;
  door::OUT_PUT(g.d, 2);
  if (g.god.ENEMY == "None" || g.god.ENEMY.empty())
    return refuse(g, "You must have a sworn enemy to perform a Miracle!");
  say(g, "Miracles you can perform:", {.fg = 15});
  rule(g, 25);
  for (int n = 1, rows = usable_rows(g); n <= rows; ++n)
    say(g, "(}" + integer_text(n) + "}) - " + g.miracles.slot[n].MNAME,
        {.fg = list_colour(g), .markup = 1});
  rule(g, 25);
  std::string answer = ask(g, 2, 240, 1, "Which number do you wish to use (ENTER aborts)? ");
  g.section = 4210;
  int row = chosen_row(g, answer);
  if (row == 0) return;
  if (row < 0) {
    door::OUT_PUT(g.d, 2);
    door::DIS_PLAY(g.d, "You can't use that miracle... yet!",
                   {.fg = 12, .blink = 1, .newline = 1});
    door::ENTER(g.d);
    return;
  }
  int e = enemy_slot(g);
  std::optional<God> far = e == 0 ? far_god(g, g.god.ENEMY) : std::nullopt;
  if (e == 0 && !far) return refuse(g, "You must have a sworn enemy to perform a Miracle!");
  if (g.god.ENERGY < 5) return refuse(g, "You don't have enough energy to perform a Miracle!");

  g.section = 4220;
  God& enemy = far ? *far : g.players.slot[e];
  if (far) {
    g.far_acts.push_back({.by = g.god.UNAME, .to = far_address(g.god.ENEMY)});
    g.far_act = &g.far_acts.back();
  }
  // The act is complete however the turn ends; a session that ends here
  // hands it over with its other changes.
  struct Done {
    Game& g;
    ~Done() { g.far_act = nullptr; }
  } done{g};
  Flags f = draw_flags(g, g.miracles.slot[row], enemy);
  g.section = 4230;
  int32_t before = g.god.FOLLOWER;
  int32_t gain = amount(g, before);
  int32_t loss = amount(g, before);
  if (f.gain) g.god.FOLLOWER = add_followers(g.god.FOLLOWER, gain);
  if (f.loss) enemy.FOLLOWER = add_followers(enemy.FOLLOWER, -static_cast<double>(loss));
  if (g.far_act && f.loss) g.far_act->followers = loss;
  show_results(g, row, f, gain, loss, enemy);

  g.section = 4250;
  if (g.god.FOLLOWER < 0) {
    g.god.FOLLOWER = 0;
    lost_all_followers(g);
  }
  if (enemy.FOLLOWER <= 0) return try_to_kill(g, enemy);
  if (g.god.FOLLOWER == 0) lost_all_followers(g);
  if (enemy.FOLLOWER < 100) return try_to_banish(g, enemy);
  g.god.ENERGY -= 5;
  door::ENTER(g.d);
  GROWTH_STEP(g);
}

}  // namespace dv::game
