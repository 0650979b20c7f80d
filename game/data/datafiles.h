// Reading and writing the game's data files (USERS.DAT, MIRACLE.DAT,
// MESSAGES.DAT), shared by the door and the utility. Files are named without
// a path, in the game directory of `files`. Every rewrite replaces the whole
// file atomically.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
// Appends letters to MESSAGES.DAT in one write (created when missing); when
// the write fails none of them is left in the file.
void append_messages(platform::Files& files, const std::vector<Message>& letters);
// The bytes of a MESSAGES.DAT that held `old` with `letters` appended, as
// append_messages would leave it.
std::string messages_appended(std::string old, const std::vector<Message>& letters);

// The message base as the bytes of MESSAGES.DAT, each letter read from them
// when it is asked for: what a session holds for its letter check instead of
// the table, which takes about twice the room. Its letters, its count and
// what it writes are those of load_messages and save_messages.
class MessageFile {
 public:
  // Reads MESSAGES.DAT, by the rules and with the result of load_messages.
  bool load(platform::Files& files);
  // The letters read, at most kMessageSlots (the table's CHK).
  int count() const { return static_cast<int>(starts_.size()); }
  // Letter `k` (1 to count()), with no addressee once erased.
  Message letter(int k) const;
  // Deletes letter `k`: its addressee is cleared.
  void erase(int k) { erased_[static_cast<size_t>(k - 1)] = true; }
  // Writes letters 1..count(), then the bytes past the last of them.
  void save(platform::Files& files) const;

 private:
  std::string data_;            // the file's bytes up to its end-of-file mark
  std::vector<size_t> starts_;  // where letter k begins, at [k - 1]
  std::vector<bool> erased_;
  size_t tail_ = 0;  // where the bytes past the letters read begin
};

}  // namespace dv::game
