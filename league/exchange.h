// The league's three steps, run by dvleague in the game directory. Send and
// receive are each one transaction under the game's lock (DV.LCK).
#pragma once

#include <string>

#include "league/config.h"
#include "league/report.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/spool.h"

namespace dv::league {

// Packet files are "ORIGIN-SEQUENCE.dvl"; any file of the inbound directory
// ending in ".dvl" (any letter case), or in ".dvl" and a dot and digits as a
// mailer renames a second file of the same name, is taken for one.
inline constexpr const char* kPacketSuffix = ".dvl";
// Where rejected packets go, inside the inbound directory.
inline constexpr const char* kBadDirectory = "BAD";

// The game directory is `files`; the mailer's directories are `spool`.

// Writes this board's next packet (its roster and the letters waiting) into
// every link's directory, after finishing whatever a crash cut short, and
// rewrites the league bulletins. Problems go to `report`. Throws ConfigError
// when a link's directory is missing.
void send(platform::Files& files, platform::Spool& spool, const LeagueConfig& config,
          platform::Clock& clock, Report& report);

// Imports every packet of the inbound directory: each applied at most once,
// whole or not at all; a hub relays each new one to its other links. Applied
// and duplicate packets are removed, rejected ones moved to BAD/ and
// reported. Rewrites the league bulletins. Throws ConfigError when the
// inbound directory cannot be read.
void receive(platform::Files& files, platform::Spool& spool, const LeagueConfig& config,
             platform::Clock& clock, Report& report);

// The league as this board knows it: each board's last packet and when it
// came, its gods, and the league top ten.
std::string status(platform::Files& files, const LeagueConfig& config);

// The name of the packet file of `origin`'s packet `sequence`.
std::string packet_file_name(const std::string& origin, uint64_t sequence);

}  // namespace dv::league
