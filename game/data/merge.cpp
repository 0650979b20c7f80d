/*
 * Carries one session's changes into freshly read data by comparing three values: at login, at the
 * end, and now. What the session left alone keeps its fresh value, so other nodes' changes
 * survive. Gods are matched slot by slot, a newcomer goes after the last used slot, and deleted
 * letters are sought backwards from their old position. Only data in memory is altered; the caller
 * reads and saves the files.
 */
#include "game/data/merge.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/basic.h"

namespace dv::game {

namespace {

// A zero, negative or NaN count gives 0 and a larger one is cut to the capacity, so loops over the
// slots stay in range.
int loaded(float count, int capacity) {
  if (!(count > 0)) return 0;
  return count > static_cast<float>(capacity) ? capacity : static_cast<int>(count);
}

bool same_god(const God& a, const God& b) {
  return platform::upper(a.UNAME) == platform::upper(b.UNAME) || a.GNAME == b.GNAME;
}

// A follower count this session changed. Banishing (0) and killing (-1) are
// acts, never the sum of two changes: a god ended elsewhere meanwhile stays
// ended, one ended here is ended, and two sessions' losses together leave an
// active god with at least one follower.
int32_t merged_followers(int32_t login, int32_t end, int32_t now) {
  if (now == login) return end;
  // Tested before `end`, so when both sides ended him the fresh value stands: now -1 wins over end
  // 0.
  if (login > 0 && now <= 0) return now;
  if (end <= 0 || login <= 0) return end;
  // Login 100, end 150 and now 80 give 130; login 100, end 30 and now 60 give -10, raised to 1.
  // The sum is 64 bits wide so it cannot overflow before the clamp.
  int64_t sum = int64_t{now} + (int64_t{end} - int64_t{login});
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 1, std::numeric_limits<int32_t>::max()));
}

float merged_count(float login, float end, float now) {
  // With no change elsewhere the end value is taken exactly, without rounding from the sum below.
  if (now == login) return end;
  return static_cast<float>(static_cast<double>(now) +
                            (static_cast<double>(end) - static_cast<double>(login)));
}

template <typename T>
void take_if_changed(T God::*field, const God& login, const God& end, God& now) {
  if (end.*field != login.*field) now.*field = end.*field;
}

void merge_god(const God& login, const God& end, God& now, Counts counts) {
  for (auto field :
       {&God::UNAME, &God::GNAME, &God::ENEMY, &God::ALLY, &God::CONDITION, &God::FGOD})
    take_if_changed(field, login, end, now);
  for (auto field : {&God::MIRACLE, &God::FPOWER, &God::FDEFENSE, &God::FIQ})
    take_if_changed(field, login, end, now);
  if (counts == Counts::kSet) {
    take_if_changed(&God::FOLLOWER, login, end, now);
    take_if_changed(&God::ENERGY, login, end, now);
    take_if_changed(&God::RESPECT, login, end, now);
    return;
  }
  // This test matters for a god without followers: with login 0, end 0 and now 500,
  // merged_followers would return `end` and wipe out the 500.
  if (end.FOLLOWER != login.FOLLOWER)
    now.FOLLOWER = merged_followers(login.FOLLOWER, end.FOLLOWER, now.FOLLOWER);
  for (auto field : {&God::ENERGY, &God::RESPECT})
    if (end.*field != login.*field)
      now.*field = merged_count(login.*field, end.*field, now.*field);
}

bool name_used(const PlayerTable& t, const std::string& name, std::string God::*field) {
  std::string wanted = platform::upper(name);
  for (int i = 1, n = loaded(t.USERS, kPlayerSlots); i <= n; ++i)
    if (platform::upper(t.slot[i].*field) == wanted) return true;
  return false;
}

bool same_letter(const Message& a, const Message& b) {
  return a.FROMGOD == b.FROMGOD && a.TOGOD == b.TOGOD && a.LINE == b.LINE;
}

}  // namespace

void merge_players(const PlayerTable& login, const PlayerTable& end, PlayerTable& now,
                   Counts counts) {
  int n = std::min(loaded(login.USERS, kPlayerSlots), loaded(now.USERS, kPlayerSlots));
  for (int i = 1; i <= n; ++i)
    if (same_god(login.slot[i], now.slot[i]))
      merge_god(login.slot[i], end.slot[i], now.slot[i], counts);
}

Newcomer append_newcomer(const God& god, PlayerTable& now, int& slot) {
  if (name_used(now, god.UNAME, &God::UNAME)) return Newcomer::kNameTaken;
  if (name_used(now, god.FGOD, &God::FGOD)) return Newcomer::kFollowersTaken;
  int users = loaded(now.USERS, kPlayerSlots);
  // Bytes past the loaded records also count as full. `slot` is set only when the god is appended.
  if (users + 1 >= kFullAt || !now.unloaded_tail.empty()) return Newcomer::kFull;
  slot = users + 1;
  now.slot[slot] = god;
  now.USERS = static_cast<float>(slot);
  return Newcomer::kAppended;
}

namespace {

// A message table seen as a base of letters.
struct TableLetters {
  MessageTable& t;
  int count() const { return loaded(t.CHK, kMessageSlots); }
  const Message& letter(int k) const { return t.slot[k]; }
  void erase(int k) { t.slot[k].TOGOD.clear(); }
};

// `Base` has count(), letter(k) (an erased letter has no addressee) and
// erase(k), letters numbered from 1.
template <typename Base>
int delete_letters(const std::vector<DeletedLetter>& deleted, Base& now) {
  const int n = now.count();
  int done = 0;
  for (const DeletedLetter& d : deleted) {
    // An erased letter has no addressee either, so without this skip such an entry could match one
    // and be counted as a deletion.
    if (d.letter.TOGOD.empty()) continue;
    // The base may have shrunk: a letter read at 12 is sought from 9 downwards when 9 remain.
    // Erasing clears the addressee, so a second identical entry passes over that letter and finds
    // the next copy before it.
    for (int k = std::min(d.position, n); k >= 1; --k) {
      if (!same_letter(now.letter(k), d.letter)) continue;
      now.erase(k);
      ++done;
      break;
    }
  }
  return done;
}

}  // namespace

int apply_deletions(const std::vector<DeletedLetter>& deleted, MessageTable& now) {
  TableLetters letters{now};
  return delete_letters(deleted, letters);
}

int apply_deletions(const std::vector<DeletedLetter>& deleted, MessageFile& now) {
  return delete_letters(deleted, now);
}

}  // namespace dv::game
