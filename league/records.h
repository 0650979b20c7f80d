// The god and letter records the packet and the league's state file share,
// and the signature line the packet and the board list share.
#pragma once

#include <string>
#include <string_view>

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
// Splits a packet's or board list's bytes into the body and the hex text of
// its closing "SIGNED" line; false when there is no such line.
bool split_signature(std::string_view bytes, std::string_view& body, std::string& signature);

}  // namespace dv::league
