/*
 * Keeps the league state as strict keyword lines and tracks which packet numbers of each board
 * were applied. load_state fetches the bytes and decode_state rebuilds the state from them;
 * encode_state writes the current form for save_state. Readers go by position, so a field added or
 * moved in a writer must change in its reader too. In a board's record, floor and the sorted seen
 * list together say what was applied: mark_seen and give_up_below move them, and missing and have
 * report the gaps.
 */
#include "league/state.h"

#include <algorithm>

#include "league/records.h"
#include "league/text_lines.h"
#include "platform/errors.h"

namespace dv::league {

namespace {

constexpr std::string_view kMagic = "DVLEAGUE-STATE 2";

// An empty value passes, since put_line writes a time that is not set as the keyword alone.
std::string time_field(LineCursor& in, std::string_view key) {
  std::string_view v = in.value(key);
  if (!v.empty() && !valid_time(v)) in.fault("bad time in " + std::string(key));
  return std::string(v);
}

// An empty list gives empty text, so the line is a bare keyword, which split_numbers reads back as
// no numbers.
std::string join(const std::vector<uint64_t>& numbers) {
  std::string s;
  for (uint64_t n : numbers) {
    if (!s.empty()) s += ' ';
    s += std::to_string(n);
  }
  return s;
}

// "4 17" gives 4 from offset 0 and 17 from offset 2. Two blanks in a row leave an empty piece,
// which parse_count refuses; its fault is thrown again through the cursor so that the message
// carries the line number.
std::vector<uint64_t> split_numbers(LineCursor& in, std::string_view text) {
  std::vector<uint64_t> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) blank = text.size();
    try {
      out.push_back(parse_count(text.substr(start, blank - start), kMaxCount, "number"));
    } catch (const FormFault& f) {
      in.fault(f.what);
    }
    start = blank + 1;
  }
  return out;
}

// The minimum lets read_board index the fixed leading numbers without further checks.
std::vector<uint64_t> numbers_line(LineCursor& in, std::string_view key, size_t at_least) {
  std::vector<uint64_t> v = split_numbers(in, in.value(key));
  if (v.size() < at_least) in.fault("too few numbers in " + std::string(key));
  return v;
}

BoardState read_board(LineCursor& in) {
  BoardState b;
  b.id = std::string(in.value("BOARD"));
  if (!valid_board_id(b.id)) in.fault("bad board id");
  b.epoch = count_field(in, "EPOCH");
  b.floor = count_field(in, "FLOOR");
  b.highest = count_field(in, "HIGHEST");
  b.seen = split_numbers(in, in.value("SEEN"));
  // has_seen uses a binary search on this list, which could miss numbers if they were not
  // ascending.
  if (!std::is_sorted(b.seen.begin(), b.seen.end())) in.fault("SEEN out of order");
  b.last_time = time_field(in, "LASTTIME");
  b.received = time_field(in, "RECEIVED");
  std::vector<uint64_t> roster = numbers_line(in, "ROSTER", 2);
  b.roster_epoch = roster[0];
  b.roster_sequence = roster[1];
  b.roster_time = time_field(in, "ROSTERTIME");
  std::vector<uint64_t> ack = numbers_line(in, "ACK", 5);
  b.ack_epoch_of = ack[0];
  b.ack_sequence_of = ack[1];
  b.ack.epoch = ack[2];
  b.ack.floor = ack[3];
  b.ack.highest = ack[4];
  // Five fixed numbers come first and the rest are the missing ones: "4 17 2 30 35 32 33" means
  // that packet 17 of epoch 4 reported epoch 2, floor 30, highest 35, and 32 and 33 missing.
  b.ack.missing.assign(ack.begin() + 5, ack.end());
  uint64_t gods = count_field(in, "GODS");
  if (gods > kMaxGods) in.fault("too many gods");
  for (uint64_t i = 0; i < gods; ++i) b.gods.push_back(read_god(in));
  return b;
}

void put_board(std::string& out, const BoardState& b) {
  put_line(out, "BOARD", b.id);
  put_line(out, "EPOCH", std::to_string(b.epoch));
  put_line(out, "FLOOR", std::to_string(b.floor));
  put_line(out, "HIGHEST", std::to_string(b.highest));
  put_line(out, "SEEN", join(b.seen));
  put_line(out, "LASTTIME", b.last_time);
  put_line(out, "RECEIVED", b.received);
  put_line(out, "ROSTER", join({b.roster_epoch, b.roster_sequence}));
  put_line(out, "ROSTERTIME", b.roster_time);
  std::vector<uint64_t> ack = {b.ack_epoch_of, b.ack_sequence_of, b.ack.epoch, b.ack.floor,
                               b.ack.highest};
  ack.insert(ack.end(), b.ack.missing.begin(), b.ack.missing.end());
  put_line(out, "ACK", join(ack));
  put_line(out, "GODS", std::to_string(b.gods.size()));
  for (const RosterGod& g : b.gods) put_god(out, g);
}

Delivery read_delivery(LineCursor& in) {
  Delivery d;
  d.to_god = std::string(in.value("DELIVER"));
  d.from = std::string(in.value("SENDER"));
  // No count is stored for these: all five lines are written, an empty one as a bare LINE.
  for (std::string& line : d.line) line = std::string(in.value("LINE"));
  return d;
}

void put_delivery(std::string& out, const Delivery& d) {
  put_line(out, "DELIVER", d.to_god);
  put_line(out, "SENDER", d.from);
  for (const std::string& line : d.line) put_line(out, "LINE", line);
}

// A LEAGUE.DAT of the version before boards signed their packets: its
// letters waiting (and those it was delivering) are kept; its rosters and
// numbers, of packets nobody signed, are not, and the board numbers afresh.
LeagueState decode_state_v1(LineCursor& in) {
  // Only the two letter lists get filled; game, epoch and sequence keep their 0, which stands for
  // none yet.
  LeagueState s;
  count_field(in, "SEQUENCE");
  time_field(in, "SENT");
  count_field(in, "SENDING");
  const uint64_t boards = count_field(in, "BOARDS");
  if (boards > kMaxBoards) in.fault("too many boards");
  for (uint64_t i = 0; i < boards; ++i) {
    // The values are dropped, but value() still checks each keyword, which keeps the cursor in
    // step for the letters further on.
    for (const char* key :
         {"BOARD", "LAST", "LASTTIME", "RECEIVED", "FLOOR", "SEEN", "ROSTER", "ROSTERTIME"})
      in.value(key);
    const uint64_t gods = count_field(in, "GODS");
    if (gods > kMaxGods) in.fault("too many gods");
    for (uint64_t g = 0; g < gods; ++g) {
      for (const char* key : {"GOD", "FAITH", "FOLLOWERS", "RESPECT", "SCORE", "STANDING"})
        in.value(key);
      // The four lines belong to ENERGY and come only with it. When the next line has another
      // keyword, value_if consumes nothing and the loop goes on.
      if (in.value_if("ENERGY"))
        for (const char* key : {"POWER", "DEFENSE", "IQ", "MIRACLE"}) in.value(key);
    }
  }
  const uint64_t queued = count_field(in, "QUEUED");
  for (uint64_t i = 0; i < queued; ++i) s.queued.push_back(read_letter(in));
  count_field(in, "DELIVERING");
  const uint64_t deliveries = count_field(in, "DELIVERIES");
  for (uint64_t i = 0; i < deliveries; ++i) s.delivering.push_back(read_delivery(in));
  if (in.next() != "END" || !in.at_end()) in.fault("the file does not end where it should");
  return s;
}

}  // namespace

// A fresh record has floor 0, so 0 counts as seen and the first number that can be new is 1.
bool BoardState::has_seen(uint64_t sequence) const {
  return sequence <= floor || std::binary_search(seen.begin(), seen.end(), sequence);
}

// With floor 3 and seen {5, 7}, marking 4 gives {4, 5, 7}; the loop then takes 4 and 5 into the
// floor, leaving floor 5 and seen {7}.
void BoardState::mark_seen(uint64_t sequence) {
  if (has_seen(sequence)) return;
  seen.insert(std::upper_bound(seen.begin(), seen.end(), sequence), sequence);
  highest = std::max(highest, sequence);
  // Past the window the oldest gap is given up: its packets count as applied.
  if (seen.size() > kSeenWindow) floor = seen.front();
  // When the window has just pushed the floor up to the front number, the two are equal, hence <=
  // and not ==. The same pass removes that number and the unbroken run after it.
  while (!seen.empty() && seen.front() <= floor + 1) {
    floor = std::max(floor, seen.front());
    seen.erase(seen.begin());
  }
}

// With floor 3 and seen {5, 8, 10}, giving up below 8 sets the floor to 7; the loop drops 5, takes
// in 8 and stops at 10, leaving floor 8 and seen {10}.
void BoardState::give_up_below(uint64_t first) {
  // Zero is turned away first, because first - 1 would wrap round to the largest uint64_t. The
  // second test keeps the floor from moving down.
  if (first == 0 || first - 1 <= floor) return;
  floor = first - 1;
  // Keeps highest from falling behind the floor when no number that high was ever applied.
  highest = std::max(highest, floor);
  while (!seen.empty() && seen.front() <= floor + 1) {
    floor = std::max(floor, seen.front());
    seen.erase(seen.begin());
  }
}

// Walks the gaps between the floor and the seen numbers: floor 5 with seen {7, 10} gives 6, 8 and
// 9. Nothing past the last seen number is listed.
std::vector<uint64_t> BoardState::missing() const {
  std::vector<uint64_t> out;
  uint64_t next = floor + 1;
  for (uint64_t s : seen) {
    for (; next < s; ++next) out.push_back(next);
    next = s + 1;
  }
  return out;
}

Have BoardState::have() const {
  Have h{id, epoch, floor, highest, missing()};
  // The list is ascending, so the cut keeps the lowest numbers, the oldest gaps.
  if (h.missing.size() > kMaxMissingListed) h.missing.resize(kMaxMissingListed);
  return h;
}

// Adding a record can move the vector's storage, so a reference from an earlier call must not be
// held across a call that may bring a new id.
BoardState& LeagueState::board(std::string_view id) {
  for (BoardState& b : boards)
    if (b.id == id) return b;
  boards.push_back(BoardState{});
  boards.back().id = std::string(id);
  return boards.back();
}

const BoardState* LeagueState::find_board(std::string_view id) const {
  for (const BoardState& b : boards)
    if (b.id == id) return &b;
  return nullptr;
}

std::string encode_state(const LeagueState& s) {
  std::string out;
  put_line(out, kMagic);
  put_line(out, "GAME", std::to_string(s.game));
  put_line(out, "EPOCH", std::to_string(s.epoch));
  put_line(out, "SEQUENCE", std::to_string(s.sequence));
  put_line(out, "SENT", s.sent);
  put_line(out, "SENDING", join(s.sending));
  put_line(out, "BOARDS", std::to_string(s.boards.size()));
  for (const BoardState& b : s.boards) put_board(out, b);
  put_line(out, "QUEUED", std::to_string(s.queued.size()));
  for (const LeagueLetter& l : s.queued) put_letter(out, l);
  put_line(out, "DELIVERIES", std::to_string(s.delivering.size()));
  for (const Delivery& d : s.delivering) put_delivery(out, d);
  put_line(out, "END");
  return out;
}

LeagueState decode_state(std::string_view bytes) {
  LineCursor in(bytes);
  LeagueState s;
  const std::string_view magic = in.next();
  // Must come before the next test, which refuses any header but the current one.
  if (magic == "DVLEAGUE-STATE 1") return decode_state_v1(in);
  if (magic != kMagic) in.fault("not a league state file of version 2");
  s.game = count_field(in, "GAME");
  s.epoch = count_field(in, "EPOCH");
  s.sequence = count_field(in, "SEQUENCE");
  s.sent = time_field(in, "SENT");
  s.sending = split_numbers(in, in.value("SENDING"));
  uint64_t boards = count_field(in, "BOARDS");
  if (boards > kMaxBoards) in.fault("too many boards");
  for (uint64_t i = 0; i < boards; ++i) s.boards.push_back(read_board(in));
  uint64_t queued = count_field(in, "QUEUED");
  for (uint64_t i = 0; i < queued; ++i) s.queued.push_back(read_letter(in));
  uint64_t deliveries = count_field(in, "DELIVERIES");
  for (uint64_t i = 0; i < deliveries; ++i) s.delivering.push_back(read_delivery(in));
  // next() runs first and consumes END, then at_end() makes sure that nothing follows, so a file
  // cut short and one with extra lines are both faults.
  if (in.next() != "END" || !in.at_end()) in.fault("the file does not end where it should");
  return s;
}

LeagueState load_state(platform::Files& files) {
  std::string bytes;
  // A failed read means a fresh start only when the file does not exist. If an unreadable file
  // were taken for an empty state, a later save_state would replace it with that.
  if (!files.read(kStateFile, bytes)) {
    if (files.exists(kStateFile))
      throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0);
    return LeagueState{};
  }
  return decode_state(bytes);
}

void save_state(platform::Files& files, const LeagueState& s) {
  files.replace(kStateFile, encode_state(s));
}

}  // namespace dv::league
