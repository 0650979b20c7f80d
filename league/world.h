// LEAGUEW.DAT, what the league keeps of the one game world its boards share:
// the acts of this board's gods on other boards waiting for the next send,
// the acts settled here for the next send (every board's news), the letters
// that tell an attacker what his act did, the notices waiting for this
// board's gods, the league's news, the top scores after each of the last
// packets, which acts of each board have been settled here, and the targets
// of a settlement a crash may have cut short. Rewritten whole, under the
// game's lock; a missing file is an empty world.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/far_act.h"
#include "league/packet.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kWorldFile = "LEAGUEW.DAT";
// The news keeps the newest acts, the chart the newest packets.
inline constexpr size_t kNewsKept = 20;
inline constexpr size_t kHistoryKept = 50;

// The league top ten after one packet sent or applied.
struct ScorePoint {
  std::string time;  // the packet's time
  struct Entry {
    std::string god;  // "God@BOARD"
    int32_t score = 0;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> top;
  bool operator==(const ScorePoint&) const = default;
};

// Which acts of one board have been settled here.
struct SettledFrom {
  std::string board;
  uint64_t floor = 0;          // every act up to it
  std::vector<uint64_t> seen;  // and these, ascending, above it
  bool has(uint64_t id) const;
  void mark(uint64_t id);
  bool operator==(const SettledFrom&) const = default;
};

// A god's record as a settlement found it and left it, until USERS.DAT
// holds it.
struct Pending {
  std::string god;
  int32_t followers_before = 0, followers_after = 0;
  float respect_before = 0, respect_after = 0;
  float energy_before = 0, energy_after = 0;
  bool operator==(const Pending&) const = default;
};

struct World {
  uint64_t last_act = 0;            // this board's last act number
  std::vector<LeagueAct> outbound;  // for the next send
  std::vector<SettledAct> settled_out;
  std::vector<LeagueLetter> letters;
  std::vector<game::FarNotice> notices;  // for this board's gods
  std::vector<SettledAct> news;          // newest first
  std::vector<ScorePoint> history;       // oldest first
  std::vector<SettledFrom> settled_from;
  std::vector<Pending> pending;

  SettledFrom& from(std::string_view board);
  // Adds `a` to the news (newest first, kNewsKept kept).
  void add_news(const SettledAct& a);
  // Adds a point to the chart's history (kHistoryKept kept).
  void add_point(const ScorePoint& p);
  bool operator==(const World&) const = default;
};

// The file's bytes, and back; decode throws FormFault.
std::string encode_world(const World& w);
World decode_world(std::string_view bytes);
// Reads LEAGUEW.DAT (an empty world when there is none). Throws FormFault
// when it is damaged, platform::RuntimeError when it cannot be read.
World load_world(platform::Files& files);
void save_world(platform::Files& files, const World& w);

}  // namespace dv::league
