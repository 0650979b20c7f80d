// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "game/datafiles.h"
#include "game/numtext.h"
#include "platform/basic.h"

namespace dv::game {
std::string integer_text(int64_t value) { return platform::str(value); }
std::string single_text(float value) { return platform::str(static_cast<int64_t>(value)); }
float read_single(std::string_view text) { return static_cast<float>(platform::val(text)); }
void load_miracles(MiracleTable&) {}
void save_miracles(const MiracleTable&) {}
bool load_players(PlayerTable& t) { t.USERS = 0; return false; }
void save_players(const PlayerTable&) {}
bool load_messages(MessageTable& t) { t.CHK = 0; return false; }
void save_messages(const MessageTable&) {}
void append_message(const Message&) {}
}  // namespace dv::game
