// Gods for the game's tests, built as the game enrols them.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/tables.h"

namespace dv::testing {

// An active god as a new player gets him: best miracle 1, energy and respect
// 5, no enemy, no ally, no condition, his followers' three levels 1.
inline game::God new_god(const std::string& uname, const std::string& gname,
                         const std::string& faith, int32_t followers = 1000) {
  return game::God{uname, gname, followers, 1, 5, 5, "None", "None", "", faith, 1, 1, 1};
}

}  // namespace dv::testing
