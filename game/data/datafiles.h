// Reading and writing the game's data files (USERS.DAT, MIRACLE.DAT,
// MESSAGES.DAT), shared by the door and the utility. Files are named without
// a path, in the game directory of `files`. Every rewrite replaces the whole
// file atomically.
#pragma once

#include <array>
#include <string>

#include "game/data/tables.h"
#include "platform/files.h"

namespace dv::game {

// How the writers spell numbers: the number text alone (" 1000"), or the
// utility's printed form, the number text and one blank (" 1000 ").
enum class NumberStyle { kText, kPrinted };

// Reads the 25 miracles of MIRACLE.DAT. Throws RuntimeError when the file is
// missing or holds fewer than 25 complete records.
void load_miracles(platform::Files& files, MiracleTable& t);
void save_miracles(platform::Files& files, const MiracleTable& t,
                   NumberStyle style = NumberStyle::kText);

// Reads USERS.DAT into slots 1..n and sets t.USERS. Returns true when the
// reading ran to the end of the file without a failure (false: no file, an
// empty file, or a record cut short). Records past slot 100 are kept as bytes
// in t.unloaded_tail.
bool load_players(platform::Files& files, PlayerTable& t);
// Writes records 1..t.USERS, then t.unloaded_tail.
void save_players(platform::Files& files, const PlayerTable& t,
                  NumberStyle style = NumberStyle::kText);

// Reads MESSAGES.DAT into slots 1..n and sets t.CHK, by the same rules.
bool load_messages(platform::Files& files, MessageTable& t);
// Writes records 1..t.CHK, then t.unloaded_tail.
void save_messages(platform::Files& files, const MessageTable& t);
// Appends one letter to MESSAGES.DAT (created when missing).
void append_message(platform::Files& files, const Message& m);

}  // namespace dv::game
