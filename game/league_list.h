// The gods of the league's other boards as the game lists them: one
// "God@BOARD" a line in a drawn colour, a screen at a time with the text
// display's prompt between screens, so that a league of many boards never
// runs thousands of names past the caller at once. Used only when the board
// has a league.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/league_link.h"

namespace dv::game {

// A list that pauses when the screen is full. Each line shown through it
// first waits, when the cursor has reached the screen's last rows, with the
// text display's prompt and clears the screen.
class PagedList {
 public:
  explicit PagedList(Game& g) : g_(g) {}
  // Shows `text` in colour `fg` (with markup when `markup` is 1), pausing
  // first when the screen is full; false (nothing shown) once the caller has
  // stopped the list with E.
  bool line(const std::string& text, int fg, int markup = 0);
  bool stopped() const { return stopped_; }

 private:
  Game& g_;
  bool stopped_ = false;
};

// Shows `gods` as "God@BOARD" through `list`, each in a colour drawn as it
// is shown; only those of board `only` when it is not empty.
void list_league_gods(Game& g, PagedList& list, const std::vector<LeagueLink::Addressee>& gods,
                      const std::string& only = "");

// The line under a league list that tells the caller how to see one board.
void one_board_hint(Game& g);

// The board a typed "@BOARD" asks to see (letter case ignored), when some
// god of `gods` belongs to it; nothing for any other answer.
std::optional<std::string> board_asked(const std::vector<LeagueLink::Addressee>& gods,
                                       const std::string& typed);

}  // namespace dv::game
