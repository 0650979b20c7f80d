// The small pieces the game's sections share: message lines, prompts, lists, the
// follower arithmetic and the contest between two gods.
#pragma once

#include <cstdint>
#include <string>

#include "door/output.h"
#include "game/game.h"

namespace dv::game {

// One message line of the game's: `text` in `style` (on black, plain,
// unless the style asks otherwise), ending its line. Everything else the game
// shows goes to door::DIS_PLAY with its style.
void say(Game& g, const std::string& text, door::Style style);
// A one-second pause, then `text` in `style`: the dots of the game's waits.
void dot(Game& g, const std::string& text, const door::Style& style);
// A rule of `length` double-line characters in light red, ending its line.
void rule(Game& g, int length);
// A colour for a list line: INT(RND x 14) + 2, one draw.
int list_colour(Game& g);

// Asks with the game's usual input colours (typed text 15 on 0, prompt 14 on
// 0, echo on) and returns the answer; "-1" when the timeout ran out.
std::string ask(Game& g, int maxlen, int32_t timeout, int autoenter, const std::string& prompt,
                int row = 0, int col = 0);
// A one-key question whose empty answer counts as `empty_means`; returns the
// answer upper-cased.
std::string ask_key(Game& g, const std::string& prompt, const std::string& empty_means,
                    int32_t timeout = 240, int row = 0, int col = 0);

// The number of gods loaded, held to the table's slots.
int gods(const Game& g);
// True when `name` and `typed` are equal with letter case ignored.
bool same_name(const std::string& name, const std::string& typed);
// `value` rounded down and held to the 32-bit range.
int32_t saturate(double value);
// `count` plus `amount`, held to the 32-bit range.
int32_t add_followers(int32_t count, double amount);
// Respect above 25 drops by 25; respect of 25 or less becomes 1.
float cut_respect(float respect);
// The name of miracle row `row`, held to the table's rows.
const std::string& miracle_name(const Game& g, float row);

// The two values of a contest between the current god and `them`, drawn in
// this order: the attacker's, then the defender's (times `rank`).
struct Contest {
  double attacker = 0;
  double defender = 0;
};
Contest draw_contest(Game& g, const God& them, int rank);
// How often a tied draw is repeated before the tie counts against the
// attacker (or, for a miracle, raises no flag).
constexpr int kMaxRedraws = 1000;

}  // namespace dv::game
