/*
 * Prints league gods one per line through a pager and turns a typed "@BOARD" into a filter for the
 * next listing. PagedList latches the caller's E, so that every later line is refused without
 * another prompt.
 */
#include "game/league_list.h"

#include "door/output.h"
#include "door/textfile.h"
#include "game/action_kit.h"
#include "platform/basic.h"

namespace dv::game {

namespace {
// A line shown with the cursor on this row or below would push the screen's
// top out of sight before the caller has read it.
constexpr int kLastListRow = 22;
}  // namespace

bool PagedList::line(const std::string& text, int fg, int markup) {
  if (stopped_) return false;
  // Tested before printing: with the cursor on row 21 the line still goes out, on row 22 the
  // prompt comes first.
  if (g_.d.st.CUR_ROW >= kLastListRow) {
    if (platform::upper(door::MORE(g_.d)) == "E") {
      stopped_ = true;
      return false;
    }
    door::CLRSCRN(g_.d, 0);
  }
  say(g_, text, {.fg = fg, .markup = markup});
  return true;
}

void list_league_gods(Game& g, PagedList& list, const std::vector<LeagueLink::Addressee>& gods,
                      const std::string& only) {
  for (const LeagueLink::Addressee& a : gods) {
    // Leaving here also skips list_colour, which would run before line() could refuse.
    if (list.stopped()) return;
    if (!only.empty() && a.board != only) continue;
    list.line(a.god + "@" + a.board, list_colour(g));
  }
}

void one_board_hint(Game& g) {
  say(g, "Type }@BOARD} to see the gods of one board alone.", {.fg = 3, .markup = 1});
}

std::optional<std::string> board_asked(const std::vector<LeagueLink::Addressee>& gods,
                                       const std::string& typed) {
  const std::string t = platform::trim(typed);
  // A lone "@" names no board, and the size test keeps t[0] off an empty string.
  if (t.size() < 2 || t[0] != '@') return std::nullopt;
  const std::string board = platform::upper(t.substr(1));
  // Returns the roster's own spelling, since list_league_gods compares boards exactly: typed
  // "@abc" finds "Abc" and returns "Abc".
  for (const LeagueLink::Addressee& a : gods)
    if (platform::upper(a.board) == board) return a.board;
  return std::nullopt;
}

}  // namespace dv::game
