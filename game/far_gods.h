// A god of another board as the game meets him: his board's latest roster,
// with this session's own acts on him applied since (so that a second
// miracle finds him weakened), under the name "God@BOARD".
#pragma once

#include <optional>
#include <string>

#include "game/game.h"

namespace dv::game {

// The god named exactly `tag` ("God@BOARD") in the league's rosters; nothing
// without a league or when no roster holds him.
std::optional<God> far_god(Game& g, const std::string& tag);
// "God@BOARD" taken apart at its last "@".
FarAddressee far_address(const std::string& tag);

}  // namespace dv::game
