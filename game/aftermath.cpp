// The aftermath of a miracle: pressing the advantage over a weakened enemy.
#include "game/aftermath.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/ending.h"
#include "game/growth.h"

namespace dv::game {

namespace {

// 1 for the sworn enemy, 3 for the ally (which wins when both hold), else 2.
int rank_of(const Game& g, const God& enemy) {
  if (enemy.UNAME == g.god.ALLY) return 3;
  if (enemy.UNAME == g.god.ENEMY) return 1;
  return 2;
}

// What the aftermath did to an enemy of another board, noted on the act the
// miracle records.
void record(Game& g, Outcome outcome) {
  if (g.far_act) g.far_act->outcome = outcome;
}

// Far enemies have the number of cuts noted, not the points lost, because the loss depends on the
// respect held: 60 drops by 25 to 35, while 20 drops by 19 to 1. Cuts to the player's own respect
// call cut_respect directly and so are not counted.
float cut_enemy_respect(Game& g, float respect) {
  if (g.far_act) ++g.far_act->cuts;
  return cut_respect(respect);
}

// Both gods end in the same state, with no followers and energy 5. save_and_exit does not return,
// so every change has to be made before it.
[[noreturn]] void enemy_escaped(Game& g, God& enemy) {
  g.section = 4290;
  record(g, Outcome::kEluded);
  g.god.ENEMY = "None";
  enemy.FOLLOWER = 0;
  enemy.ENERGY = 5;
  // This comes on top of the cuts try_to_kill made before each draw: an enemy who started at 60
  // and won the first draw goes from 35 to 10 here.
  enemy.RESPECT = cut_enemy_respect(g, enemy.RESPECT);
  g.god.RESPECT = cut_respect(g.god.RESPECT);
  g.god.FOLLOWER = 0;
  g.god.ENERGY = 5;
  door::OUT_PUT(g.d, 2);
  say(g, "}" + enemy.UNAME + "} has eluded your plot to kill him!", {.fg = 13, .markup = 1});
  say(g, "The remainder of the gods banish you to Hell.", {.fg = 13});
  say(g, "The both of you wake up surrounded by flames.", {.fg = 13});
  say(g, "Way to go, moron!", {.fg = 15});
  door::ENTER(g.d);
  save_and_exit(g);
}

void enemy_killed(Game& g, God& enemy) {
  g.section = 4280;
  record(g, Outcome::kKilled);
  g.god.ENEMY = "None";
  // The value -1 sets a killed god apart from a banished one, who is left with 0.
  enemy.FOLLOWER = -1;
  g.god.RESPECT += 25;
  door::OUT_PUT(g.d, 2);
  say(g, "You have eternally rid the Heavens of }" + enemy.UNAME + "}!",
      {.fg = 14, .markup = 1});
  say(g, "His Empire of }" + enemy.FGOD + "} is now up for grabs!", {.fg = 14, .markup = 1});
  say(g, "The rest of the Gods look up at you in admiration!", {.fg = 14});
  door::ENTER(g.d);
  GROWTH_STEP(g);
}

void enemy_banished(Game& g, God& enemy) {
  g.section = 4310;
  record(g, Outcome::kBanished);
  enemy.FOLLOWER = 0;
  g.god.ENERGY = 5;
  enemy.RESPECT = cut_enemy_respect(g, enemy.RESPECT);
  g.god.RESPECT += 10;
  door::OUT_PUT(g.d, 2);
  say(g, "You have banished }" + enemy.UNAME + "}!", {.fg = 13, .markup = 1});
  say(g, "You gain the respect of the gods around you.", {.fg = 13});
  say(g, "Just pray that you don't meet up with him again!", {.fg = 13});
  door::ENTER(g.d);
  GROWTH_STEP(g);
}

[[noreturn]] void banishment_failed(Game& g, God& enemy) {
  g.section = 4310;
  record(g, Outcome::kSpared);
  // Repeats on the act the ten points that the enemy's record gains below, so the two amounts must
  // stay equal.
  if (g.far_act) g.far_act->respect += 10;
  // add_followers holds the sum to the 32-bit range, so a huge count cannot wrap round.
  enemy.FOLLOWER = add_followers(enemy.FOLLOWER, 1000);
  enemy.RESPECT += 10;
  g.god.FOLLOWER = 0;
  g.god.ENERGY = 5;
  g.god.RESPECT = cut_respect(g.god.RESPECT);
  door::OUT_PUT(g.d, 2);
  say(g, "You neanderthal pseudo-god!", {.fg = 15});
  say(g, "You couldn't even banish the unworthy }" + enemy.UNAME + "}!",
      {.fg = 11, .markup = 1});
  say(g, "The gods that surround you toss you into Hell.", {.fg = 11});
  say(g, "Come back when you think you can handle this game!", {.fg = 12});
  door::ENTER(g.d);
  save_and_exit(g);
}

}  // namespace

void try_to_kill(Game& g, God& enemy) {
  for (;;) {
    g.section = 4260;
    door::OUT_PUT(g.d, 2);
    say(g, "Your enemy has no more followers left!", {.fg = 14});
    say(g, "Since he is now the ultimate loser,", {.fg = 14});
    say(g, "you must declare a new enemy to perform any more Miralces.", {.fg = 14});
    std::string answer = ask_key(g, "Would you like to try to kill him (y/N)? ", "N");
    if (answer == "N") {
      // Declining still gives up the sworn enemy, whereas declining in try_to_banish leaves ENEMY
      // as it was.
      g.god.ENEMY = "None";
      GROWTH_STEP(g);
      return;
    }
    if (answer == "Y") break;
  }
  g.section = 4270;
  for (int round = 0; round < kMaxRedraws; ++round) {
    // The cut is inside the loop, so each tie costs the enemy respect again: 60 becomes 35, then
    // 10, then 1.
    enemy.RESPECT = cut_enemy_respect(g, enemy.RESPECT);
    Contest c = draw_contest(g, enemy, rank_of(g, enemy));
    if (c.attacker > c.defender) return enemy_killed(g, enemy);
    if (c.attacker < c.defender) break;
  }
  // Reached by losing a draw or by tying kMaxRedraws times in a row.
  enemy_escaped(g, enemy);
}

void try_to_banish(Game& g, God& enemy) {
  for (;;) {
    g.section = 4300;
    door::OUT_PUT(g.d, 2);
    say(g, "Your enemy less than 100 followers!", {.fg = 14});
    std::string answer = ask_key(g, "Would you like to try to banish him (y/N)? ", "N");
    if (answer == "N") {
      GROWTH_STEP(g);
      return;
    }
    if (answer != "Y") continue;
    // A tie matches neither test below, so the loop asks the question again and the player may
    // still back out. No respect is cut between draws.
    Contest c = draw_contest(g, enemy, rank_of(g, enemy));
    if (c.attacker > c.defender) return enemy_banished(g, enemy);
    if (c.attacker < c.defender) banishment_failed(g, enemy);
  }
}

// The index must be a valid slot; the god is passed by reference, so the outcome changes the table
// itself.
void try_to_kill(Game& g, int enemy) { try_to_kill(g, g.players.slot[enemy]); }

void try_to_banish(Game& g, int enemy) { try_to_banish(g, g.players.slot[enemy]); }

}  // namespace dv::game
