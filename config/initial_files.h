// The content of a new game's files, as the initialisation writes them.
#pragma once

#include <string>

namespace dv::config {

std::string initial_messages();  // MESSAGES.DAT: the placeholder letter
std::string initial_miracles();  // MIRACLE.DAT: the 25 miracles
std::string initial_players();   // USERS.DAT: The Immortal
// MIRACLE.n, n from 1 to 25: the story told when miracle n is performed.
std::string miracle_story(int n);

// The placeholder letter that holds the first place of the message base.
inline constexpr const char* kPlaceholderFrom = "ABC XYZ";
inline constexpr const char* kPlaceholderTo = "XYZ ABC";
inline constexpr const char* kPlaceholderLine =
    "SYSOP...  IMPORTANT! DO NOT DELETE THIS MESSAGE!";

}  // namespace dv::config
