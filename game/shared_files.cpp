// Several nodes of a board play one game directory at once. Each session
// keeps the player table as it loaded it; at the end it applies the
// differences between that snapshot and its own table to the file as it is
// then, so that no node's progress overwrites another's.
#include "game/shared_files.h"

#include <memory>
#include <optional>

#include "door/bulletin.h"
#include "door/output.h"
#include "door/watchdog.h"
#include "game/data/datafiles.h"
#include "game/data/file_names.h"
#include "game/data/game_lock.h"
#include "game/enrol.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::game {

namespace {

void files_busy(Game& g) {
  door::OUT_PUT(g.d, 2);
  door::DIS_PLAY(g.d, "The game files are in use on another node; gave up waiting for them.",
                 {.fg = 12, .newline = 1});
}

// Records the failure of a rewrite the session goes on after; the exit logs it.
void resume_after(Game& g, const platform::RuntimeError& e) {
  g.d.st.error_resumed = true;
  g.d.st.resumed_errnum = e.number();
  g.d.st.resumed_line = g.section;
  g.d.st.resumed_file = e.file();
  g.d.st.resumed_system_error = e.system_error();
}

void heading(Game& g) {
  door::OUT_PUT(g.d, 2);
  door::DIS_PLAY(g.d, "Re-Indexing the User Database - Please Wait.", {.fg = 13});
}

}  // namespace

platform::FileLock lock_for_session(Game& g) {
  // Nothing is written for a caller whose line a send found gone: the
  // session ends here, before the lock is taken.
  door::check_carrier(g.d);
  try {
    return lock_game_files(g.d.p.files, g.d.p.clock);
  } catch (const platform::LockBusy&) {
    files_busy(g);
    throw;
  }
}

namespace {

// Hands the league what this session did to gods of other boards (those
// acts that change something), under the lock the rewrite holds.
void hand_over_acts(Game& g) {
  if (!g.league) return;
  std::vector<FarAct> acts;
  for (const FarAct& a : g.far_acts)
    if (a.followers != 0 || a.cuts != 0 || a.respect != 0 || a.outcome != Outcome::kNone)
      acts.push_back(a);
  if (!acts.empty()) g.league->act(acts);
  g.far_acts.clear();
}

}  // namespace

void rewrite_players(Game& g) {
  const int id = static_cast<int>(g.ID);
  const bool newcomer = static_cast<float>(id) > g.login_players.USERS;
  for (;;) {
    auto now = std::make_unique<PlayerTable>();
    Newcomer outcome = Newcomer::kAppended;
    int slot = id;
    {
      platform::FileLock lock = lock_for_session(g);
      // With no file there is nothing of another node's to keep: the
      // session's table is written as it stands, as the first game's is.
      if (!g.d.p.files.exists(kPlayersFile)) {
        save_players(g.d.p.files, g.players);
        return hand_over_acts(g);
      }
      load_players(g.d.p.files, *now);
      merge_players(g.login_players, g.players, *now, Counts::kDeltas);
      if (newcomer) outcome = append_newcomer(g.god, *now, slot);
      if (outcome == Newcomer::kAppended) {
        save_players(g.d.p.files, *now);
        hand_over_acts(g);
        g.players = *now;
        g.ID = static_cast<float>(slot);
        return;
      }
    }
    if (outcome == Newcomer::kFull) database_full(g);
    rename_newcomer(g, *now, outcome == Newcomer::kFollowersTaken);
    heading(g);
  }
}

bool read_letters(Game& g) {
  g.messages = std::make_unique<MessageFile>();
  std::optional<platform::FileLock> lock;
  try {
    lock.emplace(lock_for_session(g));
  } catch (const platform::LockBusy& e) {
    // Passed over for now; the exit logs it.
    resume_after(g, e);
    return false;
  } catch (const platform::RuntimeError&) {
    // No lock file can be made (a read-only directory): a read needs none,
    // since every rewrite replaces the base in one step.
  }
  try {
    g.messages->load(g.d.p.files);
    return true;
  } catch (const platform::RuntimeError&) {
    *g.messages = MessageFile();
    return false;
  }
}

void rewrite_letters(Game& g, const std::vector<DeletedLetter>& deleted) {
  try {
    platform::FileLock lock = lock_for_session(g);
    // A base removed meanwhile is taken as the one shown, deletions made.
    platform::Files& files = g.d.p.files;
    if (!files.exists(kMessagesFile)) {
      g.messages->save(files);
    } else {
      // The base as shown is let go before the one on disk is read again:
      // the deletions carry the letters they name.
      g.messages.reset();
      MessageFile now;
      now.load(files);
      apply_deletions(deleted, now);
      now.save(files);
    }
  } catch (const platform::RuntimeError& e) {
    // The old base stays whole; the session goes on and the exit logs it.
    resume_after(g, e);
  }
  g.messages.reset();
}

void post_letter(Game& g, const Message& m) {
  platform::FileLock lock = lock_for_session(g);
  append_message(g.d.p.files, m);
}

void queue_league_letter(Game& g, const Message& m, const LeagueLink::Addressee& to) {
  platform::FileLock lock = lock_for_session(g);
  g.league->queue(m, to);
}

std::vector<FarNotice> take_league_notices(Game& g) {
  try {
    platform::FileLock lock = lock_for_session(g);
    return g.league->take_notices(g.god.UNAME);
  } catch (const platform::RuntimeError& e) {
    // Kept for his next login; the exit logs it.
    resume_after(g, e);
    return {};
  }
}

void post_score(Game& g, int32_t score) {
  platform::FileLock lock = lock_for_session(g);
  door::MAKE_BLT(g.d, score);
}

}  // namespace dv::game
