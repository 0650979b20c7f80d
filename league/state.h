// LEAGUE.DAT, the league's own record in the game directory: this board's
// sequence numbers, every other board's latest roster and the packets seen
// from it, the letters waiting for the next send, and the two steps a crash
// may have cut short (a packet not yet delivered to every link, letters not
// yet in MESSAGES.DAT). It is rewritten whole, under the game's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/packet.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kStateFile = "LEAGUE.DAT";
// The copy of the last packet this board sent, kept until every link has it.
inline constexpr const char* kSentPacketFile = "LEAGUE.PKT";
// How many packet numbers above the floor a board's record keeps.
inline constexpr size_t kSeenWindow = 512;

struct BoardState {
  std::string id;
  uint64_t roster_sequence = 0;  // the packet the roster held came in
  std::string roster_time;       // its origin's time
  std::vector<RosterGod> gods;
  uint64_t last_sequence = 0;    // the highest packet number applied
  std::string last_time;         // its origin's time
  std::string received;          // when this board applied it (its own clock)
  // Every number up to `floor`, and those in `seen`, have been applied.
  uint64_t floor = 0;
  std::vector<uint64_t> seen;  // ascending, all above floor

  bool has_seen(uint64_t sequence) const;
  // Records `sequence` as applied, keeping the window to kSeenWindow.
  void mark_seen(uint64_t sequence);
};

// A letter from another board on its way into MESSAGES.DAT.
struct Delivery {
  std::string to_god;    // the addressee's god name here
  std::string from;      // "God@BOARD"
  std::string line[5];
  bool operator==(const Delivery&) const = default;
};

struct LeagueState {
  uint64_t sequence = 0;      // this board's last packet number
  std::string sent;           // when it was sent
  uint64_t sending = 0;       // a packet in LEAGUE.PKT not yet at every link
  std::vector<BoardState> boards;
  std::vector<LeagueLetter> queued;  // letters for the next send
  // Letters being appended to MESSAGES.DAT, and its size before them.
  uint64_t delivering_from = 0;
  std::vector<Delivery> delivering;

  // The record of board `id`, made when missing.
  BoardState& board(std::string_view id);
  const BoardState* find_board(std::string_view id) const;
};

// The state file's bytes, and back. decode throws FormFault.
std::string encode_state(const LeagueState& s);
LeagueState decode_state(std::string_view bytes);

// Reads LEAGUE.DAT of the game directory (a fresh state when it does not
// exist). Throws FormFault when it is damaged, platform::RuntimeError when
// it cannot be read.
LeagueState load_state(platform::Files& files);
// Replaces LEAGUE.DAT. Throws platform::RuntimeError.
void save_state(platform::Files& files, const LeagueState& s);

}  // namespace dv::league
