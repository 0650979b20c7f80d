// The session's rewrites of the files it shares with the other nodes of the
// board: each takes the game directory's lock, re-reads the file, applies
// only what this session changed and replaces the file before letting go.
#pragma once

#include <vector>

#include "game/data/merge.h"
#include "game/game.h"
#include "platform/file_lock.h"

namespace dv::game {

// Takes the game directory's lock. When it stays taken, tells the caller and
// the sysop so and throws platform::LockBusy (run-time error 24). A caller's
// line that a send found gone ends the session first (door::check_carrier):
// no game file is written for him.
platform::FileLock lock_for_session(Game& g);

// The database rewrite: USERS.DAT re-read under the lock with this session's
// changes to every god merged in (g.players against g.login_players, the own
// slot already filled) and a god enrolled in this session appended after the
// gods now in the file. A newcomer whose name another node took meanwhile
// hears the "in use" lines and chooses again; one who finds the database
// full meanwhile leaves through the database-full lines without a save.
void rewrite_players(Game& g);

// Reads MESSAGES.DAT under the lock into a new g.messages; false when it
// exists but cannot be read (or stayed locked), so that it is neither shown
// nor rewritten (g.messages then holds no letters).
bool read_letters(Game& g);
// The letter check's rewrite: MESSAGES.DAT re-read under the lock, the
// letters this check deleted deleted in it, letters appended meanwhile kept.
// Lets go of g.messages.
void rewrite_letters(Game& g, const std::vector<DeletedLetter>& deleted);
// Appends a letter under the lock.
void post_letter(Game& g, const Message& m);
// Queues a letter for a god of another board of the league, under the lock.
// REQUIRES: g.league.
void queue_league_letter(Game& g, const Message& m, const LeagueLink::Addressee& to);
// Takes the league's notices for the current god under the lock; none when
// the lock stays taken. REQUIRES: g.league.
std::vector<FarNotice> take_league_notices(Game& g);
// The score into the top-ten list and its bulletins, under the lock.
void post_score(Game& g, int32_t score);

}  // namespace dv::game
