// The league's steps, run by dvleague in the game directory. Send, receive
// and the coordinator's board list are each one transaction under the
// game's lock (DV.LCK).
#pragma once

#include <string>
#include <string_view>

#include "league/config.h"
#include "league/report.h"
#include "league/signing.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/spool.h"

namespace dv::league {

// Packet files are "WRITER-EPOCH-NUMBER.dvl"; any file of the inbound
// directory ending in ".dvl" (any letter case), or in ".dvl" and a dot and
// digits, or in ".dv" and one digit, as mailers rename a second file of the
// same name, is taken for one.
inline constexpr const char* kPacketSuffix = ".dvl";
// Where rejected packets go, inside the inbound directory.
inline constexpr const char* kBadDirectory = "BAD";
// The most packets a board keeps for sending again.
inline constexpr size_t kMaxKeptPackets = 1000;

// The game directory is `files`; the mailer's directories are `spool`.

// Writes this board's next packets (its roster, what it has received, and
// the letters waiting, in as many packets as the size limit asks), the
// packets a board said it is missing, and on a hub every packet to pass on,
// as one file into each link's directory; then rewrites the league
// bulletins. `key` is this board's secret key. Problems go to `report`.
// Throws ConfigError when a link's directory is missing.
void send(platform::Files& files, platform::Spool& spool, const LeagueConfig& config,
          const SecretKey& key, platform::Clock& clock, Report& report);

// Imports every packet file of the inbound directory: board lists signed by
// the coordinator, and packets signed by their origin board, each applied at
// most once and whole or not at all; a hub keeps each new one to pass on.
// Files of applied and duplicate packets are removed, those holding anything
// rejected moved to BAD/ and reported. Rewrites the league bulletins. Throws
// ConfigError when the inbound directory cannot be read.
void receive(platform::Files& files, platform::Spool& spool, const LeagueConfig& config,
             platform::Clock& clock, Report& report);

// The coordinator's step: signs the board list `boards_text` (one board a
// line: id, public key, optionally HUB) with `key`, the coordinator's, as
// the next issue (of a new game of the league when `new_game`), takes it
// here and writes it into every link's directory. Throws ConfigError when
// `key` is not the coordinator's or the text cannot be used.
void publish_board_list(platform::Files& files, platform::Spool& spool,
                        const LeagueConfig& config, const SecretKey& key,
                        std::string_view boards_text, bool new_game, platform::Clock& clock,
                        Report& report);

// The league as this board knows it: each board's last packet and when it
// came, the packets missing from it, its gods, and the league top ten.
std::string status(platform::Files& files, const LeagueConfig& config);

}  // namespace dv::league
