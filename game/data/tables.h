// The game's in-memory tables: gods, miracles and letters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dv::game {

// One god: a record of the player file.
struct God {
  std::string UNAME;      // the god's name
  std::string GNAME;      // the player's BBS name
  int32_t FOLLOWER = 0;   // >0 active, 0 banished, <0 killed
  float MIRACLE = 0;      // best miracle, 1 to 25
  float ENERGY = 0;
  float RESPECT = 0;
  std::string ENEMY;      // a god's name or "None"
  std::string ALLY;       // a god's name or "None"
  std::string CONDITION;  // free text, carried through
  std::string FGOD;       // the followers' name
  float FPOWER = 0;
  float FDEFENSE = 0;
  float FIQ = 0;
};

struct Miracle {
  std::string MNAME;
  float MPOWER = 0;
  float MDEFENSE = 0;
  float MEFFICIENCY = 0;
};

// One letter; LINE[1] to LINE[5] hold its text (LINE[0] is unused).
struct Message {
  std::string FROMGOD;
  std::string TOGOD;  // empty: deleted by its addressee
  std::array<std::string, 6> LINE;
};

// The player name of the placeholder god a new game holds in slot 1 ("The
// Immortal"): no caller has it, so no caller plays him.
inline constexpr const char* kPlaceholderPlayer = "ABC XYZ";

constexpr int kPlayerSlots = 100;
constexpr int kMiracles = 25;
constexpr int kMessageSlots = 500;
// The database is full when it holds this many gods (the placeholder among
// them): a newcomer is enrolled only below it.
constexpr int kFullAt = 99;
// The longest name of a god or of his followers a caller may give.
constexpr int kNameMax = 30;

// Slot 0 of each table is never used.
struct PlayerTable {
  std::array<God, kPlayerSlots + 1> slot;
  float USERS = 0;  // records loaded
  // The bytes of USERS.DAT past the last record the table could hold,
  // written back unchanged so that no god is lost.
  std::string unloaded_tail;
};

struct MiracleTable {
  std::array<Miracle, kMiracles + 1> slot;
};

struct MessageTable {
  std::array<Message, kMessageSlots + 1> slot;
  float CHK = 0;  // records loaded
  // The bytes of MESSAGES.DAT past the last record the table could hold,
  // written back unchanged so that no letter is lost.
  std::string unloaded_tail;
};

}  // namespace dv::game
