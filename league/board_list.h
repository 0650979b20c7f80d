// The board list: the league's coordinator names every board of the league
// with its public key and whether it is a hub, and signs the list. Every
// board holds the newest list it received (LEAGUE.LST) and accepts packets
// only from the boards on it, checked against the keys on it.
//
// Like a packet it is CR LF text closed by a signature line, and it travels
// in packet files; a newer issue replaces an older one, and a new game
// number is the league starting again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/packet.h"
#include "league/signing.h"

namespace dv::league {

// The board list this board holds, in the game directory.
inline constexpr const char* kBoardListFile = "LEAGUE.LST";

struct ListedBoard {
  std::string id;  // upper case
  PublicKey key;
  bool hub = false;
  bool operator==(const ListedBoard&) const = default;
};

struct BoardList {
  std::string league;
  uint64_t game = 0;   // the league's game; a higher one starts the league again
  uint64_t issue = 0;  // the list's number; a higher one replaces a lower
  std::string time;    // when the coordinator wrote it
  std::vector<ListedBoard> boards;
  bool operator==(const BoardList&) const = default;

  // The board `id` (any letter case); nullptr when it is not on the list.
  const ListedBoard* find(std::string_view id) const;
};

struct DecodedList {
  bool ok = false;
  std::string reason;  // when not ok
  BoardList list;
};

// The list's bytes, signed by the coordinator's `key`.
std::string encode_board_list(const BoardList& l, const SecretKey& key);
// Reads a board list and checks its signature against the coordinator's
// `key`: nothing in a list that fails is used.
DecodedList decode_board_list(std::string_view bytes, const PublicKey& key);

// Reads the coordinator's text of the boards: one board a line, its id, its
// public key (64 hex digits) and optionally the word HUB. `what` says what is
// wrong, by line, when it cannot be used.
std::optional<std::vector<ListedBoard>> parse_board_lines(std::string_view text,
                                                          std::string& what);

}  // namespace dv::league
