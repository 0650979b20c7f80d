#include "game/ending.h"

#include <string>
#include <vector>

#include "door/bulletin.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/league_list.h"
#include "game/menu.h"
#include "game/shared_files.h"
#include "platform/basic.h"
#include "platform/errors.h"

namespace dv::game {

namespace {

using door::DIS_PLAY;

// Followers times respect over 100 in double arithmetic, halves to even,
// held at the ends of the 32-bit range.
int32_t high_score(const God& god) {
  // A god with 1000 followers and respect 5 scores 50. Both factors are widened first, so a large
  // product cannot overflow before the division.
  return platform::round_int32(static_cast<double>(god.FOLLOWER) *
                               static_cast<double>(god.RESPECT) / 100.0);
}

// The current god's slot; a slot outside the table is a subscript error.
God& own_slot(Game& g) {
  int id = static_cast<int>(g.ID);
  if (id < 1 || id > kPlayerSlots) throw platform::RuntimeError(platform::Error::kSubscriptOutOfRange, g.section);
  return g.players.slot[id];
}

// The league's top ten, offered the way the board's own list is.
void offer_league_top_ten(Game& g) {
  door::CLRSCRN(g.d, 0);
  DIS_PLAY(g.d, "               Would you like to see the League Top Ten? [Y/n] > ",
           {.fg = 14, .row = 11, .col = 1});
  std::string answer =
      door::IN_PUT(g.d, {.maxlen = 1, .echofg = 10, .autoenter = 1, .promptfg = 11});
  if (platform::upper(answer) == "N") return;
  std::string bulletin = g.league->bulletin();
  if (bulletin.empty()) {
    door::OUT_PUT(g.d, 2);
    DIS_PLAY(g.d, "Sorry, couldn't find the League Top Ten List!",
             {.fg = 12, .beep = 1, .newline = 1, .centre = 1});
    door::ENTER(g.d);
    return;
  }
  door::show_bulletin(g.d, bulletin);
}

// The league's news, offered after its top ten in the same way.
void offer_league_news(Game& g) {
  door::CLRSCRN(g.d, 0);
  DIS_PLAY(g.d, "                 Would you like to see the League News? [Y/n] > ",
           {.fg = 14, .row = 11, .col = 1});
  std::string answer =
      door::IN_PUT(g.d, {.maxlen = 1, .echofg = 10, .autoenter = 1, .promptfg = 11});
  if (platform::upper(answer) == "N") return;
  std::string news = g.league->news();
  if (news.empty()) {
    door::OUT_PUT(g.d, 2);
    DIS_PLAY(g.d, "Sorry, couldn't find the League News!",
             {.fg = 12, .beep = 1, .newline = 1, .centre = 1});
    door::ENTER(g.d);
    return;
  }
  door::CLRSCRN(g.d, 0);
  PagedList list(g);
  std::vector<std::string> lines;
  for (size_t at = 0; at < news.size();) {
    size_t end = news.find("\r\n", at);
    if (end == std::string::npos) end = news.size();
    lines.push_back(news.substr(at, end - at));
    at = end + 2;
  }
  // The title, the date and the rules as the top ten's; the newest act in
  // light red, the others in light cyan.
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    const int fg = i == 0 ? 15 : i == 1 ? 10 : i == 2 || last ? 14 : i == 3 ? 12 : 11;
    if (!list.line(lines[i], fg)) break;
  }
  door::ENTER(g.d);
}

}  // namespace

void quit_game(Game& g) {
  for (;;) {
    g.section = 8000;
    door::CLRSCRN(g.d, 0);
    status_screen(g);
    door::OUT_PUT(g.d, 2);
    std::string answer = platform::upper(
        door::IN_PUT(g.d, {.maxlen = 1,
                           .timeout = 240,
                           .echofg = 15,
                           .autoenter = 1,
                           .prompt = "Do you really wish to return to the BBS (Y/n)? ",
                           .promptfg = 14}));
    // ENTER alone counts as yes. The call never returns, so the lines below see only other
    // answers: N goes back to the caller, anything else repeats the question.
    if (answer.empty() || answer == "Y") save_and_exit(g);
    if (answer == "N") return;
    door::OUT_PUT(g.d, 2);
    DIS_PLAY(g.d, "Enter a }Y} for }Yes} or }N} for }No} please!",
             {.fg = 12, .newline = 1, .markup = 1});
  }
}

void save_and_exit(Game& g) {
  g.section = 10000;
  door::OUT_PUT(g.d, 2);
  DIS_PLAY(g.d, "Re-Indexing the User Database - Please Wait.", {.fg = 13});
  // The session plays on its own copy of the god. Without this step the rewrite would work from a
  // slot that lacks the session's changes to him.
  own_slot(g) = g.god;
  rewrite_players(g);
  const struct {
    const char* text;
    int fg;
  } kDots[] = {{".", 11}, {".", 12}, {".", 15}, {"Done!", 14}};
  for (const auto& [text, fg] : kDots) dot(g, text, {.fg = fg});
  door::OUT_PUT(g.d, 1);
  door::OUT_PUT(g.d, 1);
  say(g, "User database re-written.", {.fg = 15});
  door::ENTER(g.d);
  end_session(g);
}

void end_session(Game& g) {
  g.section = 15000;
  door::CLRSCRN(g.d, 0);
  post_score(g, high_score(g.god));
  door::SHOW_BLT(g.d, "Y");
  if (g.league) {
    offer_league_top_ten(g);
    offer_league_news(g);
  }
  door::EXIT_DOOR(g.d, "Y");
}

}  // namespace dv::game
