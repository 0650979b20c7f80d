// What one session (or one visit of the sysop's player editor) changed,
// applied to the player file and the message base as other nodes have left
// them meanwhile. The caller re-reads the file under the game directory's
// lock, merges with these rules and replaces the file before letting go.
#pragma once

#include <vector>

#include "game/data/datafiles.h"
#include "game/data/tables.h"

namespace dv::game {

// How changed follower counts, energy and respect are applied: a session's
// change is added to the fresh value (both sides' gains count); a value the
// sysop typed replaces it.
enum class Counts { kDeltas, kSet };

// Applies to `now` what differs between `login` (the table as loaded) and
// `end` (the same table at the end), for slots 1 to login.USERS that still
// hold the same god in `now` (same god name, letter case aside, or same
// player name). Changed texts and levels replace the fresh ones; counts
// follow `counts`; a god banished or killed in `now` meanwhile stays so.
// Gods added to `now` meanwhile are kept as they are.
void merge_players(const PlayerTable& login, const PlayerTable& end, PlayerTable& now,
                   Counts counts);

// Why a newly enrolled god was or was not added.
enum class Newcomer { kAppended, kNameTaken, kFollowersTaken, kFull };

// Appends `god` after the gods of `now` and puts his slot into `slot`, unless
// another god now uses his name or his followers' name (letter case aside) or
// the database would reach 99 gods with him.
Newcomer append_newcomer(const God& god, PlayerTable& now, int& slot);

// A letter the check deleted: its place in the base and the letter as it was
// read, addressee included.
struct DeletedLetter {
  int position = 0;
  Message letter;
};

// Deletes in `now` each letter of `deleted`: the letter at its position when
// it is still there unchanged, else the nearest identical letter before it
// not yet deleted (maintenance moves letters toward the start); a letter no
// longer in the base is left alone. Returns how many were deleted.
int apply_deletions(const std::vector<DeletedLetter>& deleted, MessageTable& now);
// The same in a base held as the file's bytes.
int apply_deletions(const std::vector<DeletedLetter>& deleted, MessageFile& now);

}  // namespace dv::game
