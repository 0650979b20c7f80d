// LEAGUE.DAT, the league's own record in the game directory: the league's
// game this board plays, this board's numbering, every other board's latest
// roster, the packets received from it and what it said it received from
// this board, the letters waiting for the next send, the packets not yet
// in every link's directory, and the letters on their way into MESSAGES.DAT.
// It is rewritten whole, under the game's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/packet.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kStateFile = "LEAGUE.DAT";
// The packets this board sent, kept until every board has said it has them.
inline constexpr const char* kSentPacketFile = "LEAGUE.PKT";
// A hub's packets to pass on with its next send.
inline constexpr const char* kRelayFile = "LEAGUE.RLY";
// MESSAGES.DAT with a receive's letters, before it takes MESSAGES.DAT's place.
inline constexpr const char* kStagedMessagesFile = "LEAGUE.MSG";
// How many packet numbers above the floor a board's record keeps; past it
// the oldest gap is given up.
inline constexpr size_t kSeenWindow = 512;

struct BoardState {
  std::string id;
  // The roster held and the packet it came in.
  uint64_t roster_epoch = 0;
  uint64_t roster_sequence = 0;
  std::string roster_time;  // its origin's time
  std::vector<RosterGod> gods;
  // The board's numbering as received here: every packet of `epoch` up to
  // `floor` applied, and those in `seen`; `highest` is the highest applied.
  uint64_t epoch = 0;
  uint64_t floor = 0;
  uint64_t highest = 0;
  std::vector<uint64_t> seen;  // ascending, all above floor
  std::string last_time;       // the origin's time of the highest
  std::string received;        // when this board applied it (its own clock)
  // What the board said it has received from this board, and the packet of
  // its that said so (the newest counts).
  uint64_t ack_epoch_of = 0;
  uint64_t ack_sequence_of = 0;
  Have ack;

  bool has_seen(uint64_t sequence) const;
  // Records `sequence` as applied; the floor moves up over every number
  // without a gap, and past kSeenWindow numbers the oldest gap is given up.
  void mark_seen(uint64_t sequence);
  // Gives up waiting for the packets below `first`: they will not come.
  void give_up_below(uint64_t first);
  // The numbers below `highest` not applied, ascending.
  std::vector<uint64_t> missing() const;
  // What this board tells the board's origin it has received of it.
  Have have() const;
};

// A letter from another board on its way into MESSAGES.DAT.
struct Delivery {
  std::string to_god;  // the addressee's god name here
  std::string from;    // "God@BOARD"
  std::string line[5];
  bool operator==(const Delivery&) const = default;
};

struct LeagueState {
  uint64_t game = 0;              // the league's game this board plays (0: none yet)
  uint64_t epoch = 0;             // this board's numbering (0: none yet)
  uint64_t sequence = 0;          // the last number used in it
  std::string sent;               // when the last packet was sent
  std::vector<uint64_t> sending;  // packets kept in LEAGUE.PKT not yet at every link
  std::vector<BoardState> boards;
  std::vector<LeagueLetter> queued;  // letters for the next send
  // Letters recorded as delivered, whose MESSAGES.DAT (staged in LEAGUE.MSG)
  // may not have taken its place yet.
  std::vector<Delivery> delivering;

  // The record of board `id`, made when missing.
  BoardState& board(std::string_view id);
  const BoardState* find_board(std::string_view id) const;
};

// The state file's bytes, and back. decode throws FormFault; it reads the
// version before this one too, keeping only its letters.
std::string encode_state(const LeagueState& s);
LeagueState decode_state(std::string_view bytes);

// Reads LEAGUE.DAT of the game directory (a fresh state when it does not
// exist). Throws FormFault when it is damaged, platform::RuntimeError when
// it cannot be read.
LeagueState load_state(platform::Files& files);
// Replaces LEAGUE.DAT. Throws platform::RuntimeError.
void save_state(platform::Files& files, const LeagueState& s);

}  // namespace dv::league
