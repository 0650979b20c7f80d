/*
 * Writes a league packet as signed lines of text and reads one back, refusing what breaks the
 * format's rules. encode_packet() puts the fields out in a fixed order and signs everything before
 * the closing line; decode_packet() splits that line off and reads the rest in the same order, so
 * each put_ function and its read_ partner must change together. A FormFault raised on the way
 * becomes a fault and a reason in the result. Decoding does not verify the signature:
 * packet_signed_by() does that in a separate step, which the caller has to make.
 */
#include "league/packet.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "league/records.h"
#include "league/text_lines.h"
#include "platform/basic.h"

namespace dv::league {

namespace {

constexpr std::string_view kMagic = "DVLEAGUE 2";
constexpr std::string_view kSigned = "SIGNED";

Standing standing_from(std::string_view word, LineCursor& in) {
  // The words come from standing_word(), so the reader and the writer cannot drift apart.
  // in.fault() throws, which is why no return follows it.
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

uint64_t number_field(LineCursor& in, std::string_view key, uint64_t max, const char* what) {
  try {
    return parse_count(in.value(key), max, what);
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
}

// The words of `text` split at single blanks.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // The "<=" lets an empty last word through: "A " gives "A" and "", and two blanks in a row give
  // an empty word between them. A stray blank thus changes the word count and does not vanish.
  while (start <= text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) blank = text.size();
    out.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return out;
}

Have read_have(LineCursor& in) {
  std::vector<std::string_view> w = words(in.value("HAVE"));
  // Checked before any word is used: the four fixed words must be there for w[0] to w[3], and the
  // list of missing numbers is bounded.
  if (w.size() < 4 || w.size() > 4 + kMaxMissingListed) in.fault("bad HAVE line");
  Have h;
  if (!valid_board_id(w[0])) in.fault("bad board id in HAVE");
  h.board = std::string(w[0]);
  try {
    h.epoch = parse_count(w[1], kMaxCount, "epoch");
    h.floor = parse_count(w[2], kMaxCount, "packet number");
    h.highest = parse_count(w[3], kMaxCount, "packet number");
    for (size_t i = 4; i < w.size(); ++i)
      h.missing.push_back(parse_count(w[i], kMaxCount, "packet number"));
  } catch (const FormFault& f) {
    in.fault(f.what + " in HAVE");
  }
  if (h.highest < h.floor) in.fault("HAVE: highest below floor");
  // Starting from the floor lets one comparison check both the lower bound and the order. "BETA 1
  // 5 9 6 8" passes, as 6 and 8 rise strictly between 5 and 9; a repeated 6, a 5 or a 9 in the
  // list is refused.
  uint64_t last = h.floor;
  for (uint64_t m : h.missing) {
    if (m <= last || m >= h.highest) in.fault("HAVE: missing numbers out of order or range");
    last = m;
  }
  return h;
}

void put_have(std::string& out, const Have& h) {
  std::string v = h.board + " " + std::to_string(h.epoch) + " " + std::to_string(h.floor) +
                  " " + std::to_string(h.highest);
  // Writes the whole list, so the caller must keep it within kMaxMissingListed, or read_have()
  // refuses the line.
  for (uint64_t m : h.missing) v += " " + std::to_string(m);
  put_line(out, "HAVE", v);
}

}  // namespace

int32_t score_of(int32_t followers, float respect) {
  // Worked out in double so that the product cannot overflow an int32: 1200 followers at respect
  // 50 give 600. The sending and the receiving board must both get the same result, since
  // read_god() compares it exactly.
  return platform::round_int32(static_cast<double>(followers) * static_cast<double>(respect) /
                               100.0);
}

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
  // The score could be derived, but it is sent and checked. This relies on real_text() and
  // parse_real() carrying the respect across unchanged.
  if (g.score != score_of(g.followers, g.respect))
    in.fault("the score of " + g.name + " is not followers times respect over 100");
  g.standing = standing_from(in.value("STANDING"), in);
  // The sign of the follower count decides: with 0 followers only BANISHED is accepted, with -1
  // only KILLED.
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
  // Splits at the last '@', as a god's name may contain one but a board id may not.
  size_t at = to.rfind('@');
  if (at == std::string_view::npos) in.fault("a letter's addressee has no board");
  l.to_god = std::string(to.substr(0, at));
  l.to_board = std::string(to.substr(at + 1));
  if (!valid_name(l.to_god) || !valid_board_id(l.to_board)) in.fault("bad addressee");
  l.from_god = name_field(in, "SENDER");
  // Every line of the letter must be present, blank ones too; valid_letter_line() accepts an empty
  // text.
  for (std::string& line : l.line) {
    std::string_view v = in.value("LINE");
    if (!valid_letter_line(v))
      in.fault("a letter line is over 75 characters or holds a control character");
    line = std::string(v);
  }
  return l;
}

// Keeps to the order in which read_god() takes the lines, and always writes the contest values
// that the reader treats as optional.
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
  // These words are part of the format, and read_act_body() finds a kind by comparing with them. A
  // new kind needs a word here, a place in that function's list and a case in its check of what is
  // possible.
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
  // The kind is handed in because it stands on the first line, which differs: "ACT 17 MIRACLE"
  // carries a number, "SETTLED MIRACLE" does not.
  game::FarAct a;
  bool known = false;
  for (game::ActKind k :
       {game::ActKind::kMiracle, game::ActKind::kWork, game::ActKind::kRespect})
    if (kind == kind_word(k)) a.kind = k, known = true;
  if (!known) in.fault("bad kind of act");
  a.by = name_field(in, "BY");
  a.to = target_field(in, "TARGET");
  try {
    a.followers = parse_int32(in.value("FOLLOWERS"), "followers of an act");
    // The ranges below bound the followers of a work and of respect shown, but not those of a
    // miracle, so negative counts are refused here for every kind.
    if (a.followers < 0) in.fault("a negative act");
    // A kill contest cuts once a draw, up to 1000 draws, and once more after.
    a.cuts = static_cast<int32_t>(parse_count(in.value("CUTS"), 1001, "respect cuts"));
    std::string_view outcome = in.value("OUTCOME");
    known = false;
    for (game::Outcome o :
         {game::Outcome::kNone, game::Outcome::kKilled, game::Outcome::kBanished,
          game::Outcome::kEluded, game::Outcome::kSpared})
      if (outcome == outcome_word(o)) a.outcome = o, known = true;
    if (!known) in.fault("bad outcome");
    a.respect = parse_real(in.value("GAIN"), "respect gained");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  // Only what the game's actions can do: a work gains 100 to 100,000
  // followers, respect shown is 3, a miracle's respect comes only with a
  // failed banishment (10). A packet claiming more is refused, as one whose
  // score does not add up is.
  const bool none = a.cuts == 0 && a.outcome == game::Outcome::kNone;
  bool possible = false;
  switch (a.kind) {
    case game::ActKind::kWork:
      // A work of 5000 followers with GAIN 0 passes; one of 99 followers, or one with a single
      // cut, does not.
      possible = none && a.respect == 0 && a.followers >= 100 && a.followers <= 100000;
      break;
    case game::ActKind::kRespect:
      possible = none && a.respect == 3 && a.followers == 0;
      break;
    case game::ActKind::kMiracle:
      // Works both ways: a spared god must come with a gain of 10, and any other outcome with 0.
      // The exact comparison is sound because small whole numbers have an exact floating-point
      // form.
      possible = a.respect == (a.outcome == game::Outcome::kSpared ? 10 : 0);
      break;
  }
  if (!possible) in.fault("an act no game could have done");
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
  // Only the first blank divides, so a second one stays in the kind and is refused there as
  // unknown.
  size_t blank = head.find(' ');
  if (blank == std::string_view::npos) in.fault("an act without its number and kind");
  try {
    a.id = parse_count(head.substr(0, blank), kMaxCount, "act number");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  // GameLink::act() numbers from 1, so 0 cannot come from a queued act.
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
  // The board is written only once, as BYBOARD, and fills both fields here; put_settled()
  // therefore relies on the two being equal.
  s.settled.from_board = s.by_board;
  try {
    s.settled.lost = parse_int32(in.value("LOST"), "followers lost");
  } catch (const FormFault& f) {
    in.fault(f.what);
  }
  std::string_view took = in.value("TOOK");
  // Only the two exact words are accepted, so that a garbled value is not silently read as NO.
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
  if (in.next() != kMagic) in.fault("not a league packet of version 2");
  p.league = name_field(in, "LEAGUE");
  p.game = number_field(in, "GAME", kMaxCount, "game number");
  p.origin = board_field(in, "ORIGIN");
  p.epoch = number_field(in, "EPOCH", kMaxCount, "epoch");
  p.sequence = number_field(in, "SEQUENCE", kMaxCount, "sequence number");
  p.kept = number_field(in, "KEPT", kMaxCount, "oldest packet kept");
  if (p.game == 0 || p.epoch == 0 || p.sequence == 0 || p.kept == 0)
    in.fault("a game, epoch or number of 0");
  // A packet numbered 12 may say that 9 or 12 is the oldest kept, but not 13.
  if (p.kept > p.sequence) in.fault("KEPT above the packet's own number");
  std::string_view time = in.value("TIME");
  if (!valid_time(time)) in.fault("bad time");
  p.time = std::string(time);
  const uint64_t haves = number_field(in, "HAVES", kMaxBoards, "count of boards");
  for (uint64_t i = 0; i < haves; ++i) p.haves.push_back(read_have(in));
  const uint64_t gods = number_field(in, "GODS", kMaxGods, "count of gods");
  for (uint64_t i = 0; i < gods; ++i) p.gods.push_back(read_god(in));
  // The packet's size limit serves as a generous bound: a letter takes many bytes, so a packet
  // within the limit cannot hold that many.
  const uint64_t letters = number_field(in, "LETTERS", kMaxPacketBytes, "count of letters");
  for (uint64_t i = 0; i < letters; ++i) p.letters.push_back(read_letter(in));
  // The acts' sections are left out of a packet without any.
  auto count_of = [&](std::string_view text, const char* what) -> uint64_t {
    try {
      return parse_count(text, kMaxPacketBytes, what);
    } catch (const FormFault& f) {
      in.fault(f.what);
    }
  };
  if (std::optional<std::string_view> acts = in.value_if("ACTS")) {
    const uint64_t n = count_of(*acts, "count of acts");
    for (uint64_t i = 0; i < n; ++i) p.acts.push_back(read_act(in));
  }
  // ACTS must come before SETTLEDACTS. In the other order the ACTS lines are left over, and
  // decode_packet() refuses the packet for them.
  if (std::optional<std::string_view> settled = in.value_if("SETTLEDACTS")) {
    const uint64_t n = count_of(*settled, "count of settled acts");
    for (uint64_t i = 0; i < n; ++i) p.settled.push_back(read_settled(in));
  }
  return p;
}

bool printable(std::string_view text) {
  for (char c : text) {
    // Without the cast, CP437 bytes of 0x80 and up would count as control characters where char is
    // signed.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool valid_board_id(std::string_view id) {
  // One to eight letters or digits. The exclusion of '@' and blanks is what the splits of
  // "God@BOARD" and of the HAVE line depend on.
  if (id.empty() || id.size() > 8) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return false;
  return true;
}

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
    // A '0' in the shape stands for any digit; every other character must match itself.
    if (kShape[i] == '0' ? (t[i] < '0' || t[i] > '9') : t[i] != kShape[i]) return false;
  }
  // Called only after the shape has been checked, so each character it reads is known to be a
  // digit.
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  int month = num(5, 2), day = num(8, 2), hour = num(11, 2), minute = num(14, 2),
      second = num(17, 2);
  // The day is held to 31 whatever the month, and second 60 is let in as a leap second.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 &&
         second <= 60;
}

Standing standing_of(int32_t followers) {
  // The standing is not independent of the count: above 0 is active, exactly 0 banished, below 0
  // killed.
  if (followers > 0) return Standing::kActive;
  return followers == 0 ? Standing::kBanished : Standing::kKilled;
}

const char* standing_word(Standing s) {
  switch (s) {
    case Standing::kActive:
      return "ACTIVE";
    case Standing::kBanished:
      return "BANISHED";
    case Standing::kKilled:
      return "KILLED";
  }
  return "ACTIVE";
}

// Checks nothing itself: a value that the reader's rules forbid, such as an empty god's name or a
// sequence of 0, makes a packet that decode_packet() refuses.
std::string encode_packet(const Packet& p, const SecretKey& key) {
  std::string out;
  put_line(out, kMagic);
  put_line(out, "LEAGUE", p.league);
  put_line(out, "GAME", std::to_string(p.game));
  put_line(out, "ORIGIN", p.origin);
  put_line(out, "EPOCH", std::to_string(p.epoch));
  put_line(out, "SEQUENCE", std::to_string(p.sequence));
  put_line(out, "KEPT", std::to_string(p.kept));
  put_line(out, "TIME", p.time);
  put_line(out, "HAVES", std::to_string(p.haves.size()));
  for (const Have& h : p.haves) put_have(out, h);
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
  // The argument is computed before put_line() appends, so the signature covers everything up to
  // but not including its own line.
  put_line(out, kSigned, sign_text(out, key));
  return out;
}

// Splits off the closing signature line of a packet or board list.
bool split_signature(std::string_view bytes, std::string_view& body, std::string& signature) {
  // The search starts before the final line feed, so it finds the one that ends the line before
  // the last. The size test keeps the subtraction from wrapping on fewer than two bytes.
  size_t last =
      bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
  size_t end_at = last == std::string_view::npos ? 0 : last + 1;
  std::string_view tail = bytes.substr(end_at);
  // The length is compared first, and exactly; only then are the last two bytes certain to exist
  // for the check of the line end. Whether the signature is good hexadecimal is not looked at
  // here.
  if (tail.size() != kSigned.size() + 1 + kSignatureHex + 2 ||
      tail.substr(0, kSigned.size() + 1) != "SIGNED " || tail.substr(tail.size() - 2) != "\r\n")
    return false;
  // Keeps the line end of the last body line, so these are the very bytes that were signed.
  body = bytes.substr(0, end_at);
  signature = std::string(tail.substr(kSigned.size() + 1, kSignatureHex));
  return true;
}

Decoded decode_packet(std::string_view bytes) {
  Decoded d;
  // Comes before any parsing, so an oversized input costs no further work.
  if (bytes.size() > kMaxPacketBytes) {
    d.fault = Fault::kTooLarge;
    d.reason = "over 1 MiB";
    return d;
  }
  std::string_view body;
  if (!split_signature(bytes, body, d.signature)) {
    d.fault = Fault::kMalformed;
    d.reason = "no closing signature line (cut short?)";
    return d;
  }
  d.signed_bytes = body;
  try {
    LineCursor in(body);
    d.packet = read_body(in);
    // The packet is already filled in when this check fails, so callers must go by the fault and
    // not by the packet's contents.
    if (!in.at_end()) in.fault("more lines than the counts say");
  } catch (const FormFault& f) {
    d.fault = Fault::kMalformed;
    d.reason = f.what;
  }
  return d;
}

bool packet_signed_by(const Decoded& d, const PublicKey& key) {
  // A packet with a fault never counts as signed, even if its signature would hold over the bytes.
  return d.fault == Fault::kNone && signature_holds(d.signed_bytes, d.signature, key);
}

std::vector<std::string_view> file_pieces(std::string_view bytes) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start < bytes.size()) {
    // Every line starts with its keyword, so a line that starts "SIGNED "
    // closes the piece whatever the lines before it hold.
    size_t at = start;
    size_t end = std::string_view::npos;
    while (true) {
      // Also tested at the start of a piece, where no line feed precedes the keyword for the
      // search below to find. After a hit of that search the test succeeds at once, and the piece
      // ends behind the line feed of that line.
      if (bytes.compare(at, 7, "SIGNED ") == 0) {
        size_t lf = bytes.find('\n', at);
        end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        break;
      }
      size_t found = bytes.find("\nSIGNED ", at);
      if (found == std::string_view::npos) break;
      at = found + 1;
    }
    // What remains without a closing line becomes a last piece of its own, not dropped, so
    // decode_packet() can report it as cut short. Two whole packets and half of a third give three
    // pieces.
    if (end == std::string_view::npos) end = bytes.size();
    pieces.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return pieces;
}

bool is_board_list(std::string_view piece) {
  // The hyphen and the blank tell a board list from a packet, whose first line has a blank after
  // "DVLEAGUE". A piece shorter than this simply does not match, as substr() stops at the end.
  constexpr std::string_view kListMagic = "DVLEAGUE-BOARDS ";
  return piece.substr(0, kListMagic.size()) == kListMagic;
}

}  // namespace dv::league
