/*
 * Applies acts from other boards to the player table and gathers what they leave behind in the
 * world record. settle_acts works in memory, then saves the world, the players and the world
 * again; the pending entries in the first save let finish_settlement complete a run that stopped
 * between them. Finish an old settlement before starting a new one, since settle_acts reuses and
 * then clears the pending list.
 */
#include "league/settle.h"

#include <algorithm>
#include <memory>

#include "game/data/datafiles.h"
#include "game/data/numtext.h"
#include "game/data/tables.h"
#include "league/news.h"
#include "league/roster.h"
#include "platform/basic.h"

namespace dv::league {

namespace {

// The slot of the god named `name` (letter case aside), 0 when none.
int slot_of(const game::PlayerTable& t, const std::string& name) {
  // The first match wins; 0 can mean none because slots start at 1.
  const int n = std::min(static_cast<int>(t.USERS), game::kPlayerSlots);
  for (int i = 1; i <= n; ++i)
    if (platform::upper(t.slot[i].UNAME) == platform::upper(name)) return i;
  return 0;
}

std::string act_name(const ArrivedAct& a) {
  return "act " + std::to_string(a.act.id) + " of " + a.origin;
}

}  // namespace

void order_acts(std::vector<ArrivedAct>& acts) {
  // Packet numbers are compared across boards, so number 4 of any board goes before number 5 of
  // another.
  std::stable_sort(acts.begin(), acts.end(), [](const ArrivedAct& a, const ArrivedAct& b) {
    if (a.sequence != b.sequence) return a.sequence < b.sequence;
    if (a.origin != b.origin) return a.origin < b.origin;
    return a.act.id < b.act.id;
  });
}

LeagueLetter result_letter(const SettledAct& s, const std::string& faith) {
  const game::FarNotice& n = s.settled;
  LeagueLetter l;
  l.to_god = n.act.by;
  l.to_board = s.by_board;
  l.from_god = n.act.to.god;
  l.line[0] = "Your miracle reached me on board " + n.act.to.board + ".";
  if (!n.took) {
    l.line[1] = "I was already dead: it found nothing to take.";
    return l;
  }
  l.line[1] = "It cost me" + game::integer_text(n.lost) + " of my " + faith + ".";
  switch (n.act.outcome) {
    case game::Outcome::kNone:
      break;
    case game::Outcome::kKilled:
      l.line[2] = "Your kill took: I am dead.";
      break;
    case game::Outcome::kBanished:
      l.line[2] = "Your banishment took: I am in Hell.";
      break;
    case game::Outcome::kEluded:
      l.line[2] = "I eluded your kill; we both woke up in Hell.";
      break;
    case game::Outcome::kSpared:
      l.line[2] = "Your banishment failed: the gods gave me 1000 followers.";
      break;
  }
  // The followers' name makes the length vary, so each line is cut to what valid_letter_line
  // accepts.
  for (std::string& line : l.line)
    if (line.size() > kMaxLetterLine) line.resize(kMaxLetterLine);
  return l;
}

void settle_acts(platform::Files& files, const LeagueConfig& c, World& w,
                 std::vector<ArrivedAct> acts, platform::Clock& clock, Report& report) {
  if (acts.empty()) return;
  order_acts(acts);
  auto players = std::make_unique<game::PlayerTable>();
  game::load_players(files, *players);
  const std::string now = time_text(clock.now());
  bool changed = false;
  for (const ArrivedAct& a : acts) {
    SettledFrom& from = w.from(a.origin);
    if (from.has(a.act.id)) {
      report.note(act_name(a) + " was settled before; ignored");
      continue;
    }
    // Marked before the target is looked up, so a void act is used up too and a second copy in the
    // same batch is ignored.
    from.mark(a.act.id);
    changed = true;
    const int i = slot_of(*players, a.act.act.to.god);
    if (i == 0) {
      report.note(act_name(a) + " is against " + a.act.act.to.god +
                  ", whom this board has not; void");
      continue;
    }
    game::God& god = players->slot[i];
    // One entry serves all of a god's acts in the run: the before values stay as first found and
    // the after values are overwritten each time. From 1000 followers, losses of 100 and 50 leave
    // 1000 before and 850 after. The pointer is found anew for each act, as push_back may move the
    // entries.
    Pending* p = nullptr;
    for (Pending& q : w.pending)
      if (q.god == god.UNAME) p = &q;
    if (!p) {
      w.pending.push_back({god.UNAME, god.FOLLOWER, 0, god.RESPECT, 0, god.ENERGY, 0});
      p = &w.pending.back();
    }
    game::FarAct act = a.act.act;
    // slot_of ignores letter case, so the notice, news and letter take the spelling of the god's
    // own record.
    act.to.god = god.UNAME;
    act.to.board = c.board;
    game::FarNotice n = game::settle_far_act(god, act);
    n.from_board = a.origin;
    p->followers_after = god.FOLLOWER;
    p->respect_after = god.RESPECT;
    p->energy_after = god.ENERGY;
    SettledAct s{a.origin, now, n};
    w.notices.push_back(n);
    w.settled_out.push_back(s);
    w.add_news(s);
    if (act.kind == game::ActKind::kMiracle) w.letters.push_back(result_letter(s, god.FGOD));
    report.note("settled " + act_name(a) + ": " + news_line(s));
  }
  if (!changed) return;
  // The records found and left are kept before USERS.DAT is replaced.
  save_world(files, w);
  // The acts are already saved as marked and would not be settled again, so until this write
  // succeeds the pending entries are what carries their effect.
  game::save_players(files, *players);
  w.pending.clear();
  save_world(files, w);
}

void finish_settlement(platform::Files& files, World& w, Report& report) {
  if (w.pending.empty()) return;
  auto players = std::make_unique<game::PlayerTable>();
  game::load_players(files, *players);
  bool rewrite = false;
  for (const Pending& p : w.pending) {
    const int i = slot_of(*players, p.god);
    if (i == 0) continue;
    game::God& god = players->slot[i];
    // All three values must equal those found before. With 1000 before and 850 after, a record
    // still at 1000 is set to 850, while one already at 850 is left alone.
    if (god.FOLLOWER == p.followers_before && god.RESPECT == p.respect_before &&
        god.ENERGY == p.energy_before) {
      god.FOLLOWER = p.followers_after;
      god.RESPECT = p.respect_after;
      god.ENERGY = p.energy_after;
      rewrite = true;
      report.note("finished the settlement an interrupted receive left for " + p.god);
    }
  }
  // The players are written before the entries are cleared; stopping in between is harmless, as
  // the next run finds the after values already in place.
  if (rewrite) game::save_players(files, *players);
  w.pending.clear();
  save_world(files, w);
}

}  // namespace dv::league
