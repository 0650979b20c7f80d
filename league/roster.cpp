/*
 * Turns player records into public league records, and those into a ranked list and two bulletins.
 * The table's usable gods from own_roster join the rosters held in the league state in
 * league_top_ten, whose list write_bulletins prints. Nothing is kept between calls.
 */
#include "league/roster.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "door/bulletin.h"
#include "game/data/datafiles.h"
#include "game/data/tables.h"
#include "platform/basic.h"

namespace dv::league {

std::vector<RosterGod> own_roster(platform::Files& files, std::vector<std::string>* skipped) {
  auto table = std::make_unique<game::PlayerTable>();
  game::load_players(files, *table);
  std::vector<RosterGod> gods;
  // USERS comes from the file, so it is capped at the table's size before it bounds an index;
  // slots count from 1.
  const int n = std::min(static_cast<int>(table->USERS), game::kPlayerSlots);
  for (int i = 1; i <= n; ++i) {
    const game::God& g = table->slot[i];
    // The placeholder god no caller plays is no one's rival in the league.
    if (g.UNAME.empty() || g.GNAME == game::kPlaceholderPlayer) continue;
    if (!valid_name(g.UNAME) || !valid_name(g.FGOD, true)) {
      if (skipped) skipped->push_back(g.UNAME);
      continue;
    }
    // The score the board's own top-ten list would give him.
    const int32_t score = platform::round_int32(static_cast<double>(g.FOLLOWER) *
                                                static_cast<double>(g.RESPECT) / 100.0);
    // The values go in by position and must follow RosterGod's field order: two floats swapped
    // here would still compile.
    gods.push_back({g.UNAME, g.FGOD, g.FOLLOWER, g.RESPECT, score, standing_of(g.FOLLOWER),
                    g.ENERGY, g.FPOWER, g.FDEFENSE, g.FIQ, g.MIRACLE});
  }
  return gods;
}

std::vector<Placed> league_top_ten(const LeagueConfig& config, const LeagueState& state,
                                   const std::vector<RosterGod>& own) {
  std::vector<Placed> all;
  auto add = [&](const std::vector<RosterGod>& gods, const std::string& board) {
    for (const RosterGod& g : gods)
      if (g.standing == Standing::kActive) all.push_back({g, board});
  };
  add(own, config.board);
  for (const BoardState& b : state.boards) add(b.gods, b.id);
  // Ten places of a league's many gods: only they are put in order.
  const size_t places = std::min<size_t>(all.size(), 10);
  // This sort is not stable, so equal scores need the board and name to give a fixed order.
  std::partial_sort(all.begin(), all.begin() + static_cast<ptrdiff_t>(places), all.end(),
                    [](const Placed& a, const Placed& b) {
                      if (a.god.score != b.god.score) return a.god.score > b.god.score;
                      if (a.board != b.board) return a.board < b.board;
                      return a.god.name < b.god.name;
                    });
  all.resize(places);
  return all;
}

void write_bulletins(platform::Files& files, const LeagueConfig& config, const std::vector<Placed>& top,
                     const platform::DateTime& when) {
  door::BltScores scores{};
  door::BltNames names;
  // Places count from 1 but the list from 0: with three gods, places 4 to 10 get score 0 and NO
  // NAME.
  for (int k = 1; k <= 10; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    scores[k] = i < top.size() ? top[i].god.score : 0;
    names[k] = i < top.size() ? top[i].god.name + "@" + top[i].board : "NO NAME";
  }
  const std::string title = "League Top Ten - " + config.name;
  files.replace(kBulletinFile, door::plain_bulletin(title, when, scores, names));
  files.replace(door::colour_name(kBulletinFile), door::colour_bulletin(title, when, scores, names));
}

std::string time_text(const platform::DateTime& t) {
  char buf[32];
  // The remainders hold each field to its printed width.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month % 100,
                t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

// Each step shifts by two decimal digits: 2031-04-05 06:07:08 gives 20310405060708. The cast comes
// first because fourteen digits overflow 32 bits.
uint64_t time_number(const platform::DateTime& t) {
  return ((((static_cast<uint64_t>(t.year) * 100 + t.month) * 100 + t.day) * 100 + t.hour) *
              100 +
          t.minute) *
             100 +
         t.second;
}

}  // namespace dv::league
