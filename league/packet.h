// The league packet: what one board tells the others in one file. A pure
// codec, bytes in and records out, with no file, clock or path in it.
//
// A packet is versioned text in lines ended by CR LF: a header naming the
// league, the origin board, the board that wrote this copy, the origin's
// sequence number and the time; the origin's roster of gods; the letters
// written there to gods of other boards; and a closing CRC-32 of everything
// before it. The README documents the format line by line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/far_act.h"

namespace dv::league {

// The largest packet a board accepts, in bytes.
inline constexpr size_t kMaxPacketBytes = 1024 * 1024;
// The longest god name, followers' name or letter sender.
inline constexpr size_t kMaxName = 30;
// The longest line of a letter.
inline constexpr size_t kMaxLetterLine = 75;
// The most gods a roster may hold (the player table's slots).
inline constexpr size_t kMaxGods = 100;

// How a god stands: active (followers above 0), banished (0), killed (below).
enum class Standing { kActive, kBanished, kKilled };

// A god's public record as his board publishes it.
struct RosterGod {
  std::string name;       // the god's name
  std::string faith;      // his followers' name
  int32_t followers = 0;
  float respect = 0;
  int32_t score = 0;      // followers times respect over 100, rounded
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

struct Packet {
  std::string league;   // the league's name
  std::string origin;   // the board whose roster and letters these are
  std::string from;     // the board that wrote this copy (the origin, or a hub)
  uint64_t sequence = 0;  // the origin's number for this packet, from 1
  std::string time;     // when the origin sent it: "YYYY-MM-DD HH:MM:SS"
  std::vector<RosterGod> gods;
  std::vector<LeagueLetter> letters;
  // Acts of the origin's gods on other boards, and those settled there
  // (both sections left out of a packet without any).
  std::vector<LeagueAct> acts;
  std::vector<SettledAct> settled;
  bool operator==(const Packet&) const = default;
};

// Why a packet was refused by the reader.
enum class Fault { kNone, kTooLarge, kChecksum, kMalformed };

struct Decoded {
  Fault fault = Fault::kNone;
  std::string reason;  // for the log, when fault is not kNone
  Packet packet;
};

// The packet's bytes. REQUIRES: every field passes the reader's checks.
std::string encode_packet(const Packet& p);
// Reads a packet; any fault leaves `packet` unspecified.
Decoded decode_packet(std::string_view bytes);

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

// CRC-32 (the common polynomial, reflected, as in zip files).
uint32_t crc32(std::string_view bytes);

}  // namespace dv::league
