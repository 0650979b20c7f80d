/*
 * Supplies the shared steps the game's actions are built from: message lines and prompts go
 * through the door's output and input on g.d, and random values come from g.rng. ask_key builds on
 * ask, and add_followers on saturate, so a sum made in double ends within 32 bits. draw_contest
 * changes neither god; it only advances the random sequence and leaves its callers to compare the
 * two values and act on them.
 */
#include "game/action_kit.h"

#include <cmath>
#include <limits>

#include "door/clock.h"
#include "door/input.h"
#include "door/output.h"
#include "platform/basic.h"

namespace dv::game {

void say(Game& g, const std::string& text, door::Style style) {
  style.newline = 1;
  door::DIS_PLAY(g.d, text, style);
}

void dot(Game& g, const std::string& text, const door::Style& style) {
  door::DE_LAY(g.d, 1);
  door::DIS_PLAY(g.d, text, style);
}

void rule(Game& g, int length) {
  say(g, std::string(static_cast<size_t>(length), '\xCD'), {.fg = 12});
}

int list_colour(Game& g) { return g.rng.draw(14, 2); }

std::string ask(Game& g, int maxlen, int32_t timeout, int autoenter, const std::string& prompt,
                int row, int col) {
  return door::IN_PUT(g.d, {.maxlen = maxlen,
                            .timeout = timeout,
                            .echofg = 15,
                            .autoenter = autoenter,
                            .prompt = prompt,
                            .promptfg = 14,
                            .row = row,
                            .col = col});
}

std::string ask_key(Game& g, const std::string& prompt, const std::string& empty_means,
                    int32_t timeout, int row, int col) {
  std::string answer = platform::upper(ask(g, 1, timeout, 1, prompt, row, col));
  return answer.empty() ? empty_means : answer;
}

int gods(const Game& g) {
  float n = g.players.USERS;
  // The negated test also catches a NaN, which would pass a plain n <= 0 check and reach the cast.
  if (!(n > 0)) return 0;
  return n >= kPlayerSlots ? kPlayerSlots : static_cast<int>(n);
}

bool same_name(const std::string& name, const std::string& typed) {
  return platform::upper(name) == platform::upper(typed);
}

int32_t saturate(double value) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  // A NaN fails both range checks below, so it has to be caught before the cast, where it would be
  // undefined behaviour.
  if (std::isnan(value)) return 0;
  // Rounding goes down, not towards zero: -2.5 becomes -3.
  value = std::floor(value);
  if (value <= lo) return std::numeric_limits<int32_t>::min();
  if (value >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int32_t add_followers(int32_t count, double amount) {
  return saturate(static_cast<double>(count) + amount);
}

float cut_respect(float respect) { return respect > 25 ? respect - 25 : 1; }

const std::string& miracle_name(const Game& g, float row) {
  int n = static_cast<int>(row);
  if (n < 1) n = 1;
  if (n > kMiracles) n = kMiracles;
  return g.miracles.slot[n].MNAME;
}

Contest draw_contest(Game& g, const God& them, int rank) {
  const God& me = g.god;
  Contest c;
  double mine = static_cast<double>(me.ENERGY) + me.FOLLOWER + me.RESPECT + me.MIRACLE;
  c.attacker =
      std::floor(g.rng.rnd() * mine - (static_cast<double>(them.FOLLOWER) + them.ENERGY));
  double theirs = static_cast<double>(them.ENERGY) + them.FOLLOWER + them.RESPECT +
                  them.MIRACLE - me.FOLLOWER + me.ENERGY;
  // The floor comes before the multiplication: a product of 10.7 with rank 3 gives 30, not 32.
  c.defender = std::floor(g.rng.rnd() * theirs) * rank;
  return c;
}

}  // namespace dv::game
