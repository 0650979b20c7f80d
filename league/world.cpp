/*
 * Turns the world record into keyword lines and back, and keeps its news, score history and
 * settled act numbers within bounds. After the last act number, encode_world and decode_world go
 * through the same sections in the same order, each a count line and then that many items, with a
 * put and a read function paired for each kind of item. World::from finds or makes a board's
 * record, whose has and mark tell whether an act number was already settled. load_world and
 * save_world pass the whole text through platform::Files.
 */
#include "league/world.h"

#include <algorithm>
#include <cstdio>

#include "league/records.h"
#include "league/text_lines.h"
#include "platform/errors.h"

namespace dv::league {

namespace {

constexpr std::string_view kMagic = "DVLEAGUE-WORLD 1";
// How many act numbers above the floor a board's record keeps.
constexpr size_t kSettledWindow = 4096;

int32_t int_field(LineCursor& in, std::string_view key) {
  try {
    return parse_int32(in.value(key), "number");
  } catch (const FormFault& f) {
    in.fault(f.what + " in " + std::string(key));
  }
}

float real_field(LineCursor& in, std::string_view key) {
  try {
    return parse_real(in.value(key), "number");
  } catch (const FormFault& f) {
    in.fault(f.what + " in " + std::string(key));
  }
}

template <typename T, typename Read>
std::vector<T> read_list(LineCursor& in, std::string_view key, uint64_t max, Read read) {
  uint64_t n = count_field(in, key, max);
  // No space is reserved from n, which can be as large as kMaxCount in a damaged file; the list
  // grows only as items are really read.
  std::vector<T> out;
  for (uint64_t i = 0; i < n; ++i) out.push_back(read(in));
  return out;
}

template <typename T, typename Put>
void put_list(std::string& out, std::string_view key, const std::vector<T>& items, Put put) {
  put_line(out, key, std::to_string(items.size()));
  for (const T& item : items) put(out, item);
}

// Keeps only the settled part, so the time that put_notice filled in is dropped here.
game::FarNotice read_notice(LineCursor& in) {
  SettledAct s = read_settled(in);
  return s.settled;
}

void put_notice(std::string& out, const game::FarNotice& n) {
  // A notice is written in the form of a settled act, which has a time where the notice gives
  // none. The fixed time only fills that place.
  put_settled(out, {n.from_board, "2000-01-01 00:00:00", n});
}

ScorePoint read_point(LineCursor& in) {
  ScorePoint p;
  std::string_view t = in.value("POINT");
  if (!valid_time(t)) in.fault("bad time of a point");
  p.time = std::string(t);
  // At most ten entries are accepted, so whoever fills a point must keep to ten for the file to
  // read back.
  uint64_t n = count_field(in, "TOP", 10);
  for (uint64_t i = 0; i < n; ++i) {
    ScorePoint::Entry e;
    e.score = int_field(in, "SCORE");
    e.god = std::string(in.value("WHO"));
    p.top.push_back(e);
  }
  return p;
}

void put_point(std::string& out, const ScorePoint& p) {
  put_line(out, "POINT", p.time);
  put_line(out, "TOP", std::to_string(p.top.size()));
  for (const ScorePoint::Entry& e : p.top) {
    put_line(out, "SCORE", std::to_string(e.score));
    put_line(out, "WHO", e.god);
  }
}

SettledFrom read_from(LineCursor& in) {
  SettledFrom f;
  f.board = std::string(in.value("FROM"));
  if (!valid_board_id(f.board)) in.fault("bad board id");
  f.floor = count_field(in, "FLOOR");
  std::string_view seen = in.value("SEEN");
  // "9 12" gives 9 from offset 0 and 12 from offset 2, after which start lies past the end. An
  // empty value skips the loop, for a board with nothing above its floor.
  for (size_t start = 0; start < seen.size();) {
    size_t blank = seen.find(' ', start);
    if (blank == std::string_view::npos) blank = seen.size();
    try {
      f.seen.push_back(parse_count(seen.substr(start, blank - start), kMaxCount, "act number"));
    } catch (const FormFault& e) {
      in.fault(e.what);
    }
    start = blank + 1;
  }
  // has() uses a binary search, which needs the numbers ascending.
  if (!std::is_sorted(f.seen.begin(), f.seen.end())) in.fault("SEEN out of order");
  return f;
}

void put_from(std::string& out, const SettledFrom& f) {
  put_line(out, "FROM", f.board);
  put_line(out, "FLOOR", std::to_string(f.floor));
  std::string seen;
  // The blank goes before each number but the first, since a doubled blank would be a fault for
  // read_from.
  for (uint64_t n : f.seen) seen += (seen.empty() ? "" : " ") + std::to_string(n);
  put_line(out, "SEEN", seen);
}

// TO comes three times and is told apart by position alone, so the order here must stay that of
// put_pending.
Pending read_pending(LineCursor& in) {
  Pending p;
  p.god = std::string(in.value("PENDING"));
  p.followers_before = int_field(in, "FOLLOWERS");
  p.followers_after = int_field(in, "TO");
  p.respect_before = real_field(in, "RESPECT");
  p.respect_after = real_field(in, "TO");
  p.energy_before = real_field(in, "ENERGY");
  p.energy_after = real_field(in, "TO");
  return p;
}

void put_pending(std::string& out, const Pending& p) {
  put_line(out, "PENDING", p.god);
  put_line(out, "FOLLOWERS", std::to_string(p.followers_before));
  put_line(out, "TO", std::to_string(p.followers_after));
  put_line(out, "RESPECT", real_text(p.respect_before));
  put_line(out, "TO", real_text(p.respect_after));
  put_line(out, "ENERGY", real_text(p.energy_before));
  put_line(out, "TO", real_text(p.energy_after));
}

}  // namespace

// Ids at or below the floor count as settled even when mark() passed over them without their ever
// being marked.
bool SettledFrom::has(uint64_t id) const {
  return id <= floor || std::binary_search(seen.begin(), seen.end(), id);
}

// With floor 5 and seen {7, 8}, marking 6 lets the loop take 6, 7 and 8 in turn, ending at floor 8
// with seen empty.
void SettledFrom::mark(uint64_t id) {
  if (has(id)) return;
  seen.insert(std::upper_bound(seen.begin(), seen.end(), id), id);
  // The floor moves up over every number without a gap, and past the window
  // over the oldest gap too.
  while (!seen.empty() && (seen.front() == floor + 1 || seen.size() > kSettledWindow)) {
    // With a full window this jumps a gap: at floor 5 with 4097 numbers from 9 up, the floor
    // becomes 9, and from then on 6, 7 and 8 count as settled too.
    floor = seen.front();
    seen.erase(seen.begin());
  }
}

// A new board starts at floor 0 with nothing seen. Adding it can move the vector's storage, so
// references from earlier calls must not be used after it.
SettledFrom& World::from(std::string_view board) {
  for (SettledFrom& f : settled_from)
    if (f.board == board) return f;
  settled_from.push_back({std::string(board), 0, {}});
  return settled_from.back();
}

void World::add_news(const SettledAct& a) {
  // News runs newest first, so the resize below cuts the oldest off the end.
  news.insert(news.begin(), a);
  if (news.size() > kNewsKept) news.resize(kNewsKept);
}

void World::add_point(const ScorePoint& p) {
  history.push_back(p);
  // History runs oldest first, the other way round from news, so the cut is at the front. Each
  // call adds one point, so removing one is enough.
  if (history.size() > kHistoryKept) history.erase(history.begin());
}

std::string encode_world(const World& w) {
  std::string out;
  put_line(out, kMagic);
  put_line(out, "LASTACT", std::to_string(w.last_act));
  put_list(out, "OUTBOUND", w.outbound, put_act);
  put_list(out, "SETTLEDOUT", w.settled_out, put_settled);
  put_list(out, "LETTERS", w.letters, put_letter);
  put_list(out, "NOTICES", w.notices, put_notice);
  put_list(out, "NEWS", w.news, put_settled);
  put_list(out, "HISTORY", w.history, put_point);
  put_list(out, "BOARDS", w.settled_from, put_from);
  put_list(out, "PENDINGS", w.pending, put_pending);
  return out;
}

World decode_world(std::string_view bytes) {
  LineCursor in(bytes);
  if (in.next() != kMagic) in.fault("not a league world file of version 1");
  World w;
  w.last_act = count_field(in, "LASTACT");
  w.outbound = read_list<LeagueAct>(in, "OUTBOUND", kMaxCount, read_act);
  w.settled_out = read_list<SettledAct>(in, "SETTLEDOUT", kMaxCount, read_settled);
  w.letters = read_list<LeagueLetter>(in, "LETTERS", kMaxCount, read_letter);
  w.notices = read_list<game::FarNotice>(in, "NOTICES", kMaxCount, read_notice);
  // kNewsKept and kHistoryKept limit reading as well as adding, so lowering either one turns a
  // file that holds more entries into a fault.
  w.news = read_list<SettledAct>(in, "NEWS", kNewsKept, read_settled);
  w.history = read_list<ScorePoint>(in, "HISTORY", kHistoryKept, read_point);
  w.settled_from = read_list<SettledFrom>(in, "BOARDS", kMaxCount, read_from);
  w.pending = read_list<Pending>(in, "PENDINGS", kMaxCount, read_pending);
  // This form has no END line. Leftover lines are caught here, while a file cut short fails
  // earlier, when a reader asks for a line that is not there.
  if (!in.at_end()) in.fault("more lines than the counts say");
  return w;
}

World load_world(platform::Files& files) {
  std::string bytes;
  // Only an absent file gives an empty world. A file that exists but can't be read throws, so that
  // a later save does not put an empty world in its place.
  if (!files.exists(kWorldFile)) return World{};
  if (!files.read(kWorldFile, bytes))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0);
  return decode_world(bytes);
}

void save_world(platform::Files& files, const World& w) {
  files.replace(kWorldFile, encode_world(w));
}

}  // namespace dv::league
