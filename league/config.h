// LEAGUE.CFG, the sysop's description of the league; its presence in the
// game directory turns the league on.
//
//   line 1   the league's name
//   line 2   this board's id (1 to 8 letters or digits); a "HUB" after it
//            is still taken, but the board list says which boards are hubs
//   line 3   the inbound directory, where the mailer leaves received files
//   line 4-  one link a line: another board's id and the directory whose
//            files the mailer sends to that board; and, on a line of its
//            own among them, COORDINATOR and the league coordinator's public
//            key (64 hex digits), which signs the board list
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "league/signing.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kConfigFile = "LEAGUE.CFG";

struct Link {
  std::string id;         // upper case
  std::string directory;  // the mailer's outbound directory for that board
};

struct LeagueConfig {
  std::string name;
  std::string board;  // this board's id, upper case
  std::string inbound;
  std::vector<Link> links;
  PublicKey coordinator;  // the key the board list must be signed with

  // The link of board `id` (any letter case); nullptr when it is none.
  const Link* link(std::string_view id) const;
};

// A LEAGUE.CFG that cannot be used: `what` says which line and why.
struct ConfigError {
  std::string what;
};

// Reads the configuration from its text. Throws ConfigError.
LeagueConfig parse_config(std::string_view text);
// Reads LEAGUE.CFG of the game directory of `files`. Throws ConfigError.
LeagueConfig load_config(platform::Files& files);
// True when LEAGUE.CFG exists in the game directory of `files`.
bool league_configured(platform::Files& files);

}  // namespace dv::league
