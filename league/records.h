// The god and letter records the packet and the league's state file share.
#pragma once

#include <string>

#include "league/packet.h"
#include "league/text_lines.h"

namespace dv::league {

// Read one record at the cursor; FormFault (with the line) when out of form.
RosterGod read_god(LineCursor& in);
LeagueLetter read_letter(LineCursor& in);
// Append one record.
void put_god(std::string& out, const RosterGod& g);
void put_letter(std::string& out, const LeagueLetter& l);
// The acts' records, read and appended alike.
LeagueAct read_act(LineCursor& in);
void put_act(std::string& out, const LeagueAct& a);
SettledAct read_settled(LineCursor& in);
void put_settled(std::string& out, const SettledAct& a);

}  // namespace dv::league
