#include "game/letters.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "door/input.h"
#include "door/output.h"
#include "game/action_kit.h"
#include "game/data/numtext.h"
#include "game/league_list.h"
#include "game/shared_files.h"
#include "platform/memory.h"

namespace dv::game {

namespace {

const std::string kRule72(72, '\xCD');

// Reads up to five lines into `m`; an empty answer ends the entry.
void write_lines(Game& g, Message& m) {
  for (int i = 1; i <= 5; ++i) {
    std::string line = door::IN_PUT(g.d, {.maxlen = 75,
                                          .timeout = 180,
                                          .echofg = 11,
                                          .echobg = 1,
                                          .prompt = integer_text(i) + ":",
                                          .promptfg = 3});
    if (line.empty()) return;
    m.LINE[i] = line;
  }
}

void aborted(Game& g) {
  say(g, "Message aborted!", {.fg = 12, .centre = 1});
  door::ENTER(g.d);
}

// The stored name of the active god the sender typed, empty when none.
std::string addressee(const Game& g, const std::string& typed) {
  for (int n = 1; n <= gods(g); ++n) {
    const God& other = g.players.slot[n];
    if (other.FOLLOWER > 0 && same_name(other.UNAME, typed)) return other.UNAME;
  }
  return "";
}

// True when some god of this board, in any standing, is named `typed`.
bool local_name(const Game& g, const std::string& typed) {
  for (int n = 1; n <= gods(g); ++n)
    if (same_name(g.players.slot[n].UNAME, typed)) return true;
  return false;
}

// The league god the sender typed, when the board has a league: "God@BOARD",
// or a name no god of this board bears and one board's god does.
std::optional<LeagueLink::Addressee> league_addressee(const Game& g, const std::string& typed) {
  if (!g.league) return std::nullopt;
  if (typed.find('@') == std::string::npos && local_name(g, typed)) return std::nullopt;
  return g.league->find(typed);
}

}  // namespace

void send_messenger(Game& g) {
  g.section = 2800;
  door::CLRSCRN(g.d, 0);
  say(g, kRule72, {.fg = 12, .centre = 1});
  say(g, "Enter message now, up to }5} lines.  [}ENTER}] on blank line to end.",
      {.fg = 2, .centre = 1, .markup = 1});
  say(g, kRule72, {.fg = 12, .centre = 1});
  Message m;
  write_lines(g, m);
  g.section = 2850;
  if (m.LINE[1].empty()) return aborted(g);
  say(g, "Message complete.", {.fg = 14, .centre = 1});
  // The one board whose gods the caller asked to see ("@BOARD"), if any.
  std::string only;
  for (;;) {
    g.section = 2900;
    // One board's list starts on a screen of its own.
    if (!only.empty()) door::CLRSCRN(g.d, 0);
    door::OUT_PUT(g.d, 1);
    say(g, "Send message to:", {.fg = 15});
    rule(g, 17);
    std::vector<LeagueLink::Addressee> far_gods;
    if (g.league) far_gods = g.league->gods();
    PagedList list(g);
    if (only.empty()) {
      for (int n = 1; n <= gods(g); ++n) {
        const God& other = g.players.slot[n];
        int colour = list_colour(g);
        if (other.FOLLOWER <= 0 || other.UNAME == g.god.UNAME) continue;
        if (g.league) {
          list.line(other.UNAME, colour);
        } else {
          say(g, other.UNAME, {.fg = colour});
        }
      }
    }
    list_league_gods(g, list, far_gods, only);
    rule(g, 17);
    if (!far_gods.empty()) one_board_hint(g);
    only.clear();
    std::string typed = ask(g, 40, 240, 1, "Who will you send it to (ENTER to abort)? ");
    if (typed.empty()) {
      g.section = 2910;
      return aborted(g);
    }
    if (std::optional<std::string> board = board_asked(far_gods, typed)) {
      only = *board;
      continue;
    }
    std::string to = addressee(g, typed);
    std::optional<LeagueLink::Addressee> far;
    if (to.empty()) far = league_addressee(g, typed);
    if (!to.empty() || far) {
      g.section = 2920;
      m.FROMGOD = g.god.UNAME;
      if (far) {
        queue_league_letter(g, m, *far);
      } else {
        m.TOGOD = to;
        post_letter(g, m);
      }
      g.section = 2930;
      say(g, "Message Sent!", {.fg = 14, .centre = 1});
      door::ENTER(g.d);
      return;
    }
    door::OUT_PUT(g.d, 2);
    say(g, "}" + typed + "} is an incorrect selection!", {.fg = 12, .markup = 1});
    door::ENTER(g.d);
  }
}

namespace {

// Shows letter `k` of the base, `m`, and asks whether to delete it; a
// deleted letter is noted in `deleted` as it was read.
void show_letter(Game& g, int k, const Message& m, std::vector<DeletedLetter>& deleted) {
  door::OUT_PUT(g.d, 1);
  say(g, "From: }" + m.FROMGOD + "}", {.fg = 3, .markup = 1});
  for (int i = 1; i <= 5; ++i) say(g, m.LINE[i], {.fg = 11});
  door::OUT_PUT(g.d, 2);
  if (ask_key(g, "Delete this message (Y/n)? ", "Y", 180) == "Y") {
    deleted.push_back({k, m});
    g.messages->erase(k);
  }
  door::ENTER(g.d);
}

}  // namespace

void check_letters(Game& g) {
  g.section = 141;
  say(g, "Checking for messages to you . . .", {.fg = 12});
  bool readable = read_letters(g);
  g.section = 142;
  bool to_you = false;
  std::vector<DeletedLetter> deleted;
  for (int k = 1; k <= g.messages->count(); ++k) {
    const Message m = g.messages->letter(k);
    if (!same_name(m.TOGOD, g.god.UNAME)) continue;
    to_you = true;
    show_letter(g, k, m, deleted);
  }
  say(g, to_you ? "End of your messages!" : "Sorry...  No messages for you today!", {.fg = 3});
  door::ENTER(g.d);
  if (readable) rewrite_letters(g, deleted);
  // The base is not read again this session: what it took goes back.
  g.messages.reset();
  platform::release_free_memory();
}

}  // namespace dv::game
