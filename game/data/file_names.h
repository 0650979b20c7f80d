// The names of the game's own files in the game directory, spelt here once
// for the game and the utility. They are upper case on every file system.
#pragma once

#include <string>

namespace dv::game {

inline constexpr const char* kPlayersFile = "USERS.DAT";
inline constexpr const char* kMiraclesFile = "MIRACLE.DAT";
inline constexpr const char* kMessagesFile = "MESSAGES.DAT";
// The configuration file the utility writes and the board names to the door.
inline constexpr const char* kConfigFile = "DV.CFG";
// The lock file; it stays empty.
inline constexpr const char* kLockFile = "DV.LCK";
// The name the door library makes the top-ten list (DV.BUL) and its
// bulletins (DV.BLT, DVG.BLT) from.
inline constexpr const char* kBulletinName = "DV";
// The game's background and its instructions, installed beside the game.
inline constexpr const char* kBackgroundText = "HEAVENS.DOC";
inline constexpr const char* kInstructionsText = "PLAYER.DOC";

// The story of miracle `number` (1 to 25): MIRACLE.1 to MIRACLE.25.
inline std::string miracle_story_file(int number) {
  return "MIRACLE." + std::to_string(number);
}

}  // namespace dv::game
