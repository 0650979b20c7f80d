// The league packet: what one board tells the others, signed by that board.
// A pure codec, bytes in and records out, with no file, clock or path in it.
//
// A packet is versioned text in lines ended by CR LF: a header naming the
// league and its game, the origin board, the origin's numbering (an epoch
// and a number counted from 1 without gaps) and the time; what the origin
// has received from every other board; the origin's roster of gods; the
// letters written there to gods of other boards; the acts of its gods on
// other boards and those settled there, when there are any; and a closing Ed25519
// signature of everything before it by the origin's key. A packet file holds
// one or more packets (and board lists) one after the other, each closed by
// its signature, so that a hub passes on each exactly as its origin wrote it.
// docs/league.md documents the format line by line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/far_act.h"
#include "league/signing.h"

namespace dv::league {

// The largest packet a board writes or accepts, in bytes.
inline constexpr size_t kMaxPacketBytes = 1024 * 1024;
// The largest packet file a board accepts (a hub's file holds many packets).
inline constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
// The longest god name, followers' name or letter sender.
inline constexpr size_t kMaxName = 30;
// The longest line of a letter.
inline constexpr size_t kMaxLetterLine = 75;
// The most gods a roster may hold (the player table's slots).
inline constexpr size_t kMaxGods = 100;
// The most boards a league may have.
inline constexpr size_t kMaxBoards = 2000;
// The most missing packet numbers one HAVE line names.
inline constexpr size_t kMaxMissingListed = 64;

// How a god stands: active (followers above 0), banished (0), killed (below).
enum class Standing { kActive, kBanished, kKilled };

// A god's public record as his board publishes it.
struct RosterGod {
  std::string name;   // the god's name
  std::string faith;  // his followers' name
  int32_t followers = 0;
  float respect = 0;
  int32_t score = 0;  // followers times respect over 100, rounded
  Standing standing = Standing::kActive;
  // What a contest with him on another board reads: his energy, power,
  // defense, intelligence and best miracle (a roster of an older board
  // without them reads as a new god's).
  float energy = 0;
  float power = 1;
  float defense = 1;
  float iq = 1;
  float miracle = 1;
  bool operator==(const RosterGod&) const = default;
};

// A letter written on one board to a god of another.
struct LeagueLetter {
  std::string to_god;    // the addressee's god name
  std::string to_board;  // the addressee's board id
  std::string from_god;  // the sender's god name on the origin board
  std::string line[5];
  bool operator==(const LeagueLetter&) const = default;
};

// An act of a god of the origin board against a god of another board, to
// be settled on the target's board; `id` counts the origin's acts from 1.
struct LeagueAct {
  uint64_t id = 0;
  game::FarAct act;
  bool operator==(const LeagueAct&) const = default;
};

// An act settled on the origin board against one of its gods, for every
// board's news: who acted (`by_board` his board), what it did, when.
struct SettledAct {
  std::string by_board;
  std::string time;  // when it was settled, "YYYY-MM-DD HH:MM:SS"
  game::FarNotice settled;
  bool operator==(const SettledAct&) const = default;
};

// What the origin of a packet has received from `board`: every packet of
// that board's numbering `epoch` up to `floor`, and of those above it up to
// `highest` all but `missing`.
struct Have {
  std::string board;
  uint64_t epoch = 0;
  uint64_t floor = 0;
  uint64_t highest = 0;
  std::vector<uint64_t> missing;  // ascending, each above floor and below highest
  bool operator==(const Have&) const = default;
};

struct Packet {
  std::string league;     // the league's name
  uint64_t game = 0;      // the league's game, as the coordinator's board list numbers it
  std::string origin;     // the board whose roster and letters these are, which signed it
  uint64_t epoch = 0;     // the origin's numbering: a new one starts again from 1
  uint64_t sequence = 0;  // the origin's number for this packet in its epoch, from 1
  // The oldest packet of the epoch the origin still keeps to send again:
  // those below it will not come again, and nobody waits for them.
  uint64_t kept = 1;
  std::string time;  // when the origin sent it: "YYYY-MM-DD HH:MM:SS"
  std::vector<Have> haves;
  std::vector<RosterGod> gods;
  std::vector<LeagueLetter> letters;
  // Acts of the origin's gods on other boards, and those settled there
  // (both sections left out of a packet without any).
  std::vector<LeagueAct> acts;
  std::vector<SettledAct> settled;
  bool operator==(const Packet&) const = default;
};

// Why a packet was refused by the reader.
enum class Fault { kNone, kTooLarge, kMalformed };

struct Decoded {
  Fault fault = Fault::kNone;
  std::string reason;  // for the log, when fault is not kNone
  Packet packet;
  std::string_view signed_bytes;  // the bytes the signature covers (views the input)
  std::string signature;          // its hex text
};

// The packet's bytes, signed by `key`. REQUIRES: every field passes the
// reader's checks and `key` is the origin's.
std::string encode_packet(const Packet& p, const SecretKey& key);
// Reads one packet; any fault leaves `packet` unspecified. The signature is
// only read: packet_signed_by checks it.
Decoded decode_packet(std::string_view bytes);
// True when `d` (read without fault) is signed by `key`.
bool packet_signed_by(const Decoded& d, const PublicKey& key);

// What a packet file holds, in order: each piece is one packet or board
// list, from its first line to its signature line. A piece that does not
// end in a signature line (a file cut short) is the last piece.
std::vector<std::string_view> file_pieces(std::string_view bytes);
// True when `piece` starts as a board list does.
bool is_board_list(std::string_view piece);

// The score a god's followers and respect give: followers times respect
// over 100, rounded, as the board's own top-ten list gives it.
int32_t score_of(int32_t followers, float respect);

// True for a board id: 1 to 8 letters or digits.
bool valid_board_id(std::string_view id);
// True for a name the league carries: 1 to kMaxName bytes, no control
// characters (empty allowed when `may_be_empty`).
bool valid_name(std::string_view name, bool may_be_empty = false);
// True for a letter line: at most kMaxLetterLine bytes, no control characters.
bool valid_letter_line(std::string_view line);
// True for a time "YYYY-MM-DD HH:MM:SS" with fields in range.
bool valid_time(std::string_view time);
// The standing a follower count means.
Standing standing_of(int32_t followers);
const char* standing_word(Standing s);

}  // namespace dv::league
