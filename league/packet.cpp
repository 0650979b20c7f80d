#include "league/packet.h"

#include <array>
#include <cstdio>
#include <optional>

#include "league/records.h"
#include "league/text_lines.h"

namespace dv::league {

namespace {

constexpr std::string_view kMagic = "DVLEAGUE 1";
constexpr std::string_view kEnd = "END";
constexpr uint64_t kMaxSequence = 999999999999999999ull;

std::string real_text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  std::string s = buf;
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string hex8(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

Standing standing_from(std::string_view word, LineCursor& in) {
  for (Standing s : {Standing::kActive, Standing::kBanished, Standing::kKilled})
    if (word == standing_word(s)) return s;
  in.fault("bad standing");
}

std::string name_field(LineCursor& in, std::string_view key, bool may_be_empty = false) {
  std::string_view v = in.value(key);
  if (!valid_name(v, may_be_empty))
    in.fault(std::string(key) + " is empty, over 30 characters or holds a control character");
  return std::string(v);
}

std::string board_field(LineCursor& in, std::string_view key) {
  std::string_view v = in.value(key);
  if (!valid_board_id(v)) in.fault("bad board id in " + std::string(key));
  return std::string(v);
}

}  // namespace

RosterGod read_god(LineCursor& in) {
  RosterGod g;
  g.name = name_field(in, "GOD");
  g.faith = name_field(in, "FAITH", true);
  try {
    g.followers = parse_int32(in.value("FOLLOWERS"), "follower count");
    g.respect = parse_real(in.value("RESPECT"), "respect");
    g.score = parse_int32(in.value("SCORE"), "score");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  g.standing = standing_from(in.value("STANDING"), in);
  if (g.standing != standing_of(g.followers)) in.fault("standing and followers disagree");
  // The contest values come as one block or not at all.
  if (std::optional<std::string_view> energy = in.value_if("ENERGY")) {
    try {
      g.energy = parse_real(*energy, "energy");
      g.power = parse_real(in.value("POWER"), "power");
      g.defense = parse_real(in.value("DEFENSE"), "defense");
      g.iq = parse_real(in.value("IQ"), "intelligence");
      g.miracle = parse_real(in.value("MIRACLE"), "best miracle");
    } catch (const FormFault& f) {
      in.fault(f.what);
    }
  }
  return g;
}

LeagueLetter read_letter(LineCursor& in) {
  LeagueLetter l;
  std::string_view to = in.value("LETTER");
  size_t at = to.rfind('@');
  if (at == std::string_view::npos) in.fault("a letter's addressee has no board");
  l.to_god = std::string(to.substr(0, at));
  l.to_board = std::string(to.substr(at + 1));
  if (!valid_name(l.to_god) || !valid_board_id(l.to_board)) in.fault("bad addressee");
  l.from_god = name_field(in, "SENDER");
  for (std::string& line : l.line) {
    std::string_view v = in.value("LINE");
    if (!valid_letter_line(v))
      in.fault("a letter line is over 75 characters or holds a control character");
    line = std::string(v);
  }
  return l;
}

void put_god(std::string& out, const RosterGod& g) {
  put_line(out, "GOD", g.name);
  put_line(out, "FAITH", g.faith);
  put_line(out, "FOLLOWERS", std::to_string(g.followers));
  put_line(out, "RESPECT", real_text(g.respect));
  put_line(out, "SCORE", std::to_string(g.score));
  put_line(out, "STANDING", standing_word(g.standing));
  put_line(out, "ENERGY", real_text(g.energy));
  put_line(out, "POWER", real_text(g.power));
  put_line(out, "DEFENSE", real_text(g.defense));
  put_line(out, "IQ", real_text(g.iq));
  put_line(out, "MIRACLE", real_text(g.miracle));
}

void put_letter(std::string& out, const LeagueLetter& l) {
  put_line(out, "LETTER", l.to_god + "@" + l.to_board);
  put_line(out, "SENDER", l.from_god);
  for (const std::string& line : l.line) put_line(out, "LINE", line);
}

namespace {

// clang-format off
const char* kind_word(game::ActKind k) {
  switch (k) {
    case game::ActKind::kMiracle: return "MIRACLE";
    case game::ActKind::kWork: return "WORK";
    case game::ActKind::kRespect: return "RESPECT";
  }
  return "MIRACLE";
}
// clang-format on

// clang-format off
const char* outcome_word(game::Outcome o) {
  switch (o) {
    case game::Outcome::kNone: return "NONE";
    case game::Outcome::kKilled: return "KILLED";
    case game::Outcome::kBanished: return "BANISHED";
    case game::Outcome::kEluded: return "ELUDED";
    case game::Outcome::kSpared: return "SPARED";
  }
  return "NONE";
}
// clang-format on

game::FarAddressee target_field(LineCursor& in, std::string_view key) {
  std::string_view v = in.value(key);
  size_t at = v.rfind('@');
  if (at == std::string_view::npos) in.fault(std::string(key) + " has no board");
  game::FarAddressee a{std::string(v.substr(0, at)), std::string(v.substr(at + 1))};
  if (!valid_name(a.god) || !valid_board_id(a.board)) in.fault("bad " + std::string(key));
  return a;
}

// The body of an act after its first line: who, on whom, and what.
game::FarAct read_act_body(LineCursor& in, std::string_view kind) {
  game::FarAct a;
  bool known = false;
  for (game::ActKind k : {game::ActKind::kMiracle, game::ActKind::kWork, game::ActKind::kRespect})
    if (kind == kind_word(k)) a.kind = k, known = true;
  if (!known) in.fault("bad kind of act");
  a.by = name_field(in, "BY");
  a.to = target_field(in, "TARGET");
  try {
    a.followers = parse_int32(in.value("FOLLOWERS"), "followers of an act");
    if (a.followers < 0) in.fault("a negative act");
    a.cuts = static_cast<int32_t>(parse_count(in.value("CUTS"), 1000, "respect cuts"));
    std::string_view outcome = in.value("OUTCOME");
    known = false;
    for (game::Outcome o : {game::Outcome::kNone, game::Outcome::kKilled, game::Outcome::kBanished,
                            game::Outcome::kEluded, game::Outcome::kSpared})
      if (outcome == outcome_word(o)) a.outcome = o, known = true;
    if (!known) in.fault("bad outcome");
    a.respect = parse_real(in.value("GAIN"), "respect gained");
    if (!(a.respect >= 0 && a.respect <= 1000)) in.fault("respect gained out of range");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  return a;
}

void put_act_body(std::string& out, const game::FarAct& a) {
  put_line(out, "BY", a.by);
  put_line(out, "TARGET", a.to.god + "@" + a.to.board);
  put_line(out, "FOLLOWERS", std::to_string(a.followers));
  put_line(out, "CUTS", std::to_string(a.cuts));
  put_line(out, "OUTCOME", outcome_word(a.outcome));
  put_line(out, "GAIN", real_text(a.respect));
}

}  // namespace

LeagueAct read_act(LineCursor& in) {
  LeagueAct a;
  std::string_view head = in.value("ACT");
  size_t blank = head.find(' ');
  if (blank == std::string_view::npos) in.fault("an act without its number and kind");
  try {
    a.id = parse_count(head.substr(0, blank), kMaxSequence, "act number");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  if (a.id == 0) in.fault("act number 0");
  a.act = read_act_body(in, head.substr(blank + 1));
  return a;
}

void put_act(std::string& out, const LeagueAct& a) {
  put_line(out, "ACT", std::to_string(a.id) + " " + kind_word(a.act.kind));
  put_act_body(out, a.act);
}

SettledAct read_settled(LineCursor& in) {
  SettledAct s;
  std::string_view kind = in.value("SETTLED");
  s.by_board = board_field(in, "BYBOARD");
  std::string_view time = in.value("AT");
  if (!valid_time(time)) in.fault("bad time of a settled act");
  s.time = std::string(time);
  s.settled.act = read_act_body(in, kind);
  s.settled.from_board = s.by_board;
  try {
    s.settled.lost = parse_int32(in.value("LOST"), "followers lost");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  std::string_view took = in.value("TOOK");
  if (took != "YES" && took != "NO") in.fault("bad TOOK");
  s.settled.took = took == "YES";
  return s;
}

void put_settled(std::string& out, const SettledAct& s) {
  put_line(out, "SETTLED", kind_word(s.settled.act.kind));
  put_line(out, "BYBOARD", s.by_board);
  put_line(out, "AT", s.time);
  put_act_body(out, s.settled.act);
  put_line(out, "LOST", std::to_string(s.settled.lost));
  put_line(out, "TOOK", s.settled.took ? "YES" : "NO");
}

namespace {

Packet read_body(LineCursor& in) {
  Packet p;
  if (in.next() != kMagic) in.fault("not a league packet of version 1");
  p.league = name_field(in, "LEAGUE");
  p.origin = board_field(in, "ORIGIN");
  p.from = board_field(in, "FROM");
  try {
    p.sequence = parse_count(in.value("SEQUENCE"), kMaxSequence, "sequence number");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  if (p.sequence == 0) in.fault("bad sequence number");
  std::string_view time = in.value("TIME");
  if (!valid_time(time)) in.fault("bad time");
  p.time = std::string(time);
  uint64_t gods = 0, letters = 0;
  try {
    gods = parse_count(in.value("GODS"), kMaxGods, "count of gods");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  for (uint64_t i = 0; i < gods; ++i) p.gods.push_back(read_god(in));
  try {
    letters = parse_count(in.value("LETTERS"), kMaxPacketBytes, "count of letters");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  for (uint64_t i = 0; i < letters; ++i) p.letters.push_back(read_letter(in));
  uint64_t count = 0;
  try {
    if (std::optional<std::string_view> acts = in.value_if("ACTS"))
      count = parse_count(*acts, kMaxPacketBytes, "count of acts");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  for (uint64_t i = 0; i < count; ++i) p.acts.push_back(read_act(in));
  count = 0;
  try {
    if (std::optional<std::string_view> settled = in.value_if("SETTLEDACTS"))
      count = parse_count(*settled, kMaxPacketBytes, "count of settled acts");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  for (uint64_t i = 0; i < count; ++i) p.settled.push_back(read_settled(in));
  return p;
}

}  // namespace

bool valid_board_id(std::string_view id) {
  if (id.empty() || id.size() > 8) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return false;
  return true;
}

namespace {
bool printable(std::string_view text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}
}  // namespace

bool valid_name(std::string_view name, bool may_be_empty) {
  if (name.empty()) return may_be_empty;
  return name.size() <= kMaxName && printable(name);
}

bool valid_letter_line(std::string_view line) {
  return line.size() <= kMaxLetterLine && printable(line);
}

bool valid_time(std::string_view t) {
  // YYYY-MM-DD HH:MM:SS
  if (t.size() != 19) return false;
  static constexpr std::string_view kShape = "0000-00-00 00:00:00";
  for (size_t i = 0; i < t.size(); ++i) {
    if (kShape[i] == '0' ? (t[i] < '0' || t[i] > '9') : t[i] != kShape[i]) return false;
  }
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  int month = num(5, 2), day = num(8, 2), hour = num(11, 2), minute = num(14, 2),
      second = num(17, 2);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 &&
         second <= 60;
}

Standing standing_of(int32_t followers) {
  if (followers > 0) return Standing::kActive;
  return followers == 0 ? Standing::kBanished : Standing::kKilled;
}

const char* standing_word(Standing s) {
  switch (s) {
    case Standing::kActive: return "ACTIVE";
    case Standing::kBanished: return "BANISHED";
    case Standing::kKilled: return "KILLED";
  }
  return "ACTIVE";
}

uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string encode_packet(const Packet& p) {
  std::string out;
  put_line(out, kMagic);
  put_line(out, "LEAGUE", p.league);
  put_line(out, "ORIGIN", p.origin);
  put_line(out, "FROM", p.from);
  put_line(out, "SEQUENCE", std::to_string(p.sequence));
  put_line(out, "TIME", p.time);
  put_line(out, "GODS", std::to_string(p.gods.size()));
  for (const RosterGod& g : p.gods) put_god(out, g);
  put_line(out, "LETTERS", std::to_string(p.letters.size()));
  for (const LeagueLetter& l : p.letters) put_letter(out, l);
  if (!p.acts.empty()) {
    put_line(out, "ACTS", std::to_string(p.acts.size()));
    for (const LeagueAct& a : p.acts) put_act(out, a);
  }
  if (!p.settled.empty()) {
    put_line(out, "SETTLEDACTS", std::to_string(p.settled.size()));
    for (const SettledAct& a : p.settled) put_settled(out, a);
  }
  put_line(out, kEnd, hex8(crc32(out)));
  return out;
}

Decoded decode_packet(std::string_view bytes) {
  Decoded d;
  if (bytes.size() > kMaxPacketBytes) {
    d.fault = Fault::kTooLarge;
    d.reason = "over 1 MiB";
    return d;
  }
  // The last line holds the checksum of every byte before it.
  size_t last = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
  size_t end_at = last == std::string_view::npos ? 0 : last + 1;
  std::string_view tail = bytes.substr(end_at);
  if (tail.size() != 14 || tail.substr(0, 4) != "END " || tail.substr(12) != "\r\n") {
    d.fault = Fault::kMalformed;
    d.reason = "no closing checksum line (cut short?)";
    return d;
  }
  if (tail.substr(4, 8) != hex8(crc32(bytes.substr(0, end_at)))) {
    d.fault = Fault::kChecksum;
    d.reason = "checksum does not match";
    return d;
  }
  try {
    LineCursor in(bytes.substr(0, end_at));
    d.packet = read_body(in);
    if (!in.at_end()) in.fault("more lines than the counts say");
  } catch (const FormFault& f) {
    d.fault = Fault::kMalformed;
    d.reason = f.what;
  }
  return d;
}

}  // namespace dv::league
