// Every step holds the game's lock from the first read of the league's state
// to its last rewrite, so a session's letter or a second run never falls
// between. Each change that spans two files is ordered so that the next run
// can tell how far a crash let it get:
// - a send keeps its packets in LEAGUE.PKT before LEAGUE.DAT counts their
//   numbers as used, and writes them to the links after; a packet that did
//   not reach a board is asked for again by that board and sent again;
// - a receive writes the new MESSAGES.DAT as LEAGUE.MSG (flushed) before
//   LEAGUE.DAT records the packets as applied, then puts LEAGUE.MSG in
//   MESSAGES.DAT's place in one step, and only then removes the packets: a
//   LEAGUE.MSG still there after a crash means its letters are not in
//   MESSAGES.DAT yet, whatever a session did to MESSAGES.DAT meanwhile.
#include "league/exchange.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "game/data/datafiles.h"
#include "game/data/game_lock.h"
#include "league/board_list.h"
#include "league/keys.h"
#include "league/news.h"
#include "league/records.h"
#include "league/roster.h"
#include "league/settle.h"
#include "league/state.h"
#include "league/text_lines.h"
#include "league/world.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/spool.h"

namespace dv::league {

namespace {

constexpr const char* kMessagesFile = "MESSAGES.DAT";

// "1 god", "2 gods": a count for the log and the status.
std::string counted(size_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string numbers_text(const std::vector<uint64_t>& numbers) {
  std::string s;
  for (uint64_t n : numbers) s += (s.empty() ? "" : ", ") + std::to_string(n);
  return s;
}

std::string in_dir(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The distinct link directories, each with the boards it serves.
std::vector<std::pair<std::string, std::vector<std::string>>> link_directories(
    const LeagueConfig& c) {
  std::vector<std::pair<std::string, std::vector<std::string>>> dirs;
  for (const Link& l : c.links) {
    auto it = std::find_if(dirs.begin(), dirs.end(),
                           [&](const auto& d) { return d.first == l.directory; });
    if (it == dirs.end()) {
      dirs.push_back({l.directory, {l.id}});
    } else {
      it->second.push_back(l.id);
    }
  }
  return dirs;
}

void check_links(platform::Spool& spool, const LeagueConfig& c) {
  for (const Link& l : c.links)
    if (!spool.is_directory(l.directory))
      throw ConfigError{std::string(kConfigFile) + ": the directory of link " + l.id + " (" +
                        l.directory + ") does not exist"};
}

std::vector<game::Message> as_messages(const std::vector<Delivery>& ds) {
  std::vector<game::Message> out;
  for (const Delivery& d : ds) {
    game::Message m;
    m.FROMGOD = d.from;
    m.TOGOD = d.to_god;
    for (int i = 0; i < 5; ++i) m.LINE[i + 1] = d.line[i];
    out.push_back(m);
  }
  return out;
}

// Writes MESSAGES.DAT as it is now with `letters` appended into LEAGUE.MSG,
// flushed; it takes MESSAGES.DAT's place with put_staged_messages.
void stage_messages(platform::Files& files, const std::vector<Delivery>& letters) {
  std::string old;
  if (platform::FileResult r = files.read(kMessagesFile, old);
      !r && files.exists(kMessagesFile))
    throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0, kMessagesFile,
                                 r.reason());
  files.replace(kStagedMessagesFile,
                game::messages_appended(std::move(old), as_messages(letters)));
}

void put_staged_messages(platform::Files& files) {
  files.move_over(kStagedMessagesFile, kMessagesFile);
}

// Finishes the letters a crash left on their way into MESSAGES.DAT.
void finish_delivery(platform::Files& files, LeagueState& s, Report& report) {
  const bool staged = files.exists(kStagedMessagesFile);
  if (s.delivering.empty()) {
    // Staged before LEAGUE.DAT recorded anything: the packets are still in
    // the inbound directory and are applied again.
    if (staged) files.remove(kStagedMessagesFile);
    return;
  }
  if (staged) {
    // MESSAGES.DAT never took the staged file's place: the letters go onto
    // MESSAGES.DAT as it is now.
    files.remove(kStagedMessagesFile);
    stage_messages(files, s.delivering);
    put_staged_messages(files);
    report.note("appended " + counted(s.delivering.size(), "letter") +
                " an interrupted receive left");
  } else {
    report.note("the " + counted(s.delivering.size(), "letter") +
                " of an interrupted receive were already in MESSAGES.DAT");
  }
  s.delivering.clear();
  save_state(files, s);
}

// One of the league's own files read by `load`; a damaged one is reported by
// `name` and ends the step before anything is done.
template <typename Load>
auto load_or_report(std::string_view name, Load load, Report& report) {
  try {
    return load();
  } catch (const FormFault& f) {
    report.problem(std::string(name) + " is damaged (" + f.what + "); nothing done");
    throw platform::RuntimeError(platform::Error::kInputPastEnd, 0);
  }
}

LeagueState load_or_report(platform::Files& files, Report& report) {
  return load_or_report(
      kStateFile, [&] { return load_state(files); }, report);
}

// The board list held here, checked again against the coordinator's key.
std::optional<BoardList> held_list(platform::Files& files, const LeagueConfig& c,
                                   Report& report) {
  std::string bytes;
  if (!files.read(kBoardListFile, bytes)) return std::nullopt;
  DecodedList d = decode_board_list(bytes, c.coordinator);
  if (!d.ok) {
    report.problem(std::string(kBoardListFile) +
                   " is not a board list signed by the "
                   "coordinator (" +
                   d.reason + "); it is not used");
    return std::nullopt;
  }
  return d.list;
}

// The league starts again: every other board's record, the packets kept and
// passed on, and the letters of the old game go.
void start_new_game(platform::Files& files, LeagueState& s, World& w, uint64_t game,
                    Report& report) {
  report.note("the coordinator started game " + std::to_string(game) +
              " of the league; the rosters and packets of game " + std::to_string(s.game) +
              " are dropped" +
              (s.queued.empty()
                   ? std::string()
                   : " with " + counted(s.queued.size(), "letter") + " not yet sent"));
  s.boards.clear();
  s.queued.clear();
  s.sending.clear();
  s.epoch = 0;
  s.sequence = 0;
  for (const char* name : {kSentPacketFile, kRelayFile})
    if (files.exists(name)) files.remove(name);
  // The world's acts, news and standings of the old game go too; what this
  // board's own gods were told stays theirs.
  w.outbound.clear();
  w.settled_out.clear();
  w.letters.clear();
  w.news.clear();
  w.history.clear();
}

// Takes `list` (of `bytes`) as the board list held here.
void adopt_list(platform::Files& files, LeagueState& s, World& w, const BoardList& list,
                std::string_view bytes, Report& report) {
  files.replace(kBoardListFile, bytes);
  if (s.game != 0 && list.game != s.game) start_new_game(files, s, w, list.game, report);
  s.game = list.game;
  std::vector<BoardState> kept;
  for (BoardState& b : s.boards) {
    if (list.find(b.id)) {
      kept.push_back(std::move(b));
    } else {
      report.note("board " + b.id + " is no longer on the board list; its roster is dropped");
    }
  }
  s.boards = std::move(kept);
  report.note("took board list " + std::to_string(list.issue) + " of game " +
              std::to_string(list.game) + ": " + counted(list.boards.size(), "board"));
}

// A packet this board sent, as kept in LEAGUE.PKT.
struct Kept {
  uint64_t epoch = 0;
  uint64_t sequence = 0;
  std::string bytes;
};

std::vector<Kept> load_kept(platform::Files& files) {
  std::vector<Kept> kept;
  std::string bytes;
  if (!files.read(kSentPacketFile, bytes)) return kept;
  for (std::string_view piece : file_pieces(bytes)) {
    Decoded d = decode_packet(piece);
    if (d.fault == Fault::kNone)
      kept.push_back({d.packet.epoch, d.packet.sequence, std::string(piece)});
  }
  return kept;
}

void save_kept(platform::Files& files, const std::vector<Kept>& kept) {
  std::string bytes;
  for (const Kept& k : kept) bytes += k.bytes;
  if (kept.empty()) {
    if (files.exists(kSentPacketFile)) files.remove(kSentPacketFile);
    return;
  }
  files.replace(kSentPacketFile, bytes);
}

void rewrite_bulletins(platform::Files& files, const LeagueConfig& c, const LeagueState& s,
                       const std::vector<RosterGod>& own, const World& w,
                       platform::Clock& clock) {
  const platform::DateTime now = clock.now();
  write_bulletins(files, c, league_top_ten(c, s, own), now);
  write_world_pages(files, c, s, own, w, now);
}

// The league top ten as a point of the standings page's chart.
ScorePoint score_point(const LeagueConfig& c, const LeagueState& s,
                       const std::vector<RosterGod>& own, const std::string& time) {
  ScorePoint p;
  p.time = time;
  for (const Placed& t : league_top_ten(c, s, own))
    p.top.push_back({t.god.name + "@" + t.board, t.god.score});
  return p;
}

World load_world_or_report(platform::Files& files, Report& report) {
  return load_or_report(
      kWorldFile, [&] { return load_world(files); }, report);
}

// This board's packets of one send: the roster and what it has received in
// each, the letters spread over as many as the size limit asks.
// The acts go in the first.
std::vector<Packet> split_send(const Packet& base, const std::vector<LeagueLetter>& letters) {
  std::string head, acts;
  for (const RosterGod& g : base.gods) put_god(head, g);
  for (const Have& h : base.haves) head += "HAVE " + h.board + std::string(80, ' ');
  for (const LeagueAct& a : base.acts) put_act(acts, a);
  for (const SettledAct& a : base.settled) put_settled(acts, a);
  // The header, the counts and the signature line, with room to spare.
  const size_t fixed = head.size() + 512;
  std::vector<Packet> out;
  Packet p = base;
  size_t size = fixed + acts.size();
  for (const LeagueLetter& l : letters) {
    std::string one;
    put_letter(one, l);
    if ((!p.letters.empty() || !p.acts.empty() || !p.settled.empty()) &&
        size + one.size() > kMaxPacketBytes) {
      out.push_back(p);
      p.letters.clear();
      p.acts.clear();
      p.settled.clear();
      size = fixed;
    }
    p.letters.push_back(l);
    size += one.size();
  }
  out.push_back(p);
  return out;
}

// True for "NAME.dvl", and for "NAME.dvl.N" and "NAME.dvN" as mailers name a
// second file of the same name; hidden files (a mailer's or our own
// temporaries) are not.
bool is_packet_name(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  std::string base = platform::lower(name);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot + 1 < base.size() &&
      base.find_first_not_of("0123456789", dot + 1) == std::string::npos)
    base.resize(dot);
  const std::string suffix = kPacketSuffix;
  if (base.size() > suffix.size() && base.substr(base.size() - suffix.size()) == suffix)
    return true;
  // "NAME.dv0" ... "NAME.dv9".
  return base.size() > 4 && base.substr(base.size() - 4, 3) == ".dv" && base.back() >= '0' &&
         base.back() <= '9';
}

struct Inbound {
  std::string name;
  std::string path;
  uint64_t size = 0;
};

// The packet files of the inbound directory, by name: regular files only (a
// link is never followed), hidden and partial files passed over.
std::vector<Inbound> packet_files(platform::Spool& spool, const std::string& dir) {
  std::vector<platform::SpoolEntry> entries;
  if (!spool.entries(dir, entries))
    throw ConfigError{std::string(kConfigFile) + ": the inbound directory " + dir +
                      " cannot be read"};
  std::vector<Inbound> files;
  for (const platform::SpoolEntry& e : entries)
    if (is_packet_name(e.name)) files.push_back({e.name, in_dir(dir, e.name), e.size});
  return files;
}

// The stored name of the god of this board named `name` (letter case
// aside), else `name` as the letter gives it.
std::string local_name(const game::PlayerTable& t, const std::string& name) {
  const int n = std::min(static_cast<int>(t.USERS), game::kPlayerSlots);
  for (int i = 1; i <= n; ++i)
    if (platform::upper(t.slot[i].UNAME) == platform::upper(name)) return t.slot[i].UNAME;
  return name;
}

// One packet file of the inbound directory and what became of it.
struct FileInHand {
  const Inbound* file = nullptr;
  std::string bytes;
  std::vector<std::string_view> pieces;
  std::vector<std::string> rejected;  // why, for each piece refused
  bool keep = false;                  // left for the next run
};

// The board that wrote a file, as its name says ("ALPHA-..."), upper case.
std::string writer_of(const std::string& name) {
  size_t dash = name.find('-');
  return platform::upper(name.substr(0, dash == std::string::npos ? 0 : dash));
}

class Receiver {
 public:
  Receiver(platform::Files& files, const LeagueConfig& c, LeagueState& s, World& w,
           platform::Clock& clock, Report& report, const game::PlayerTable& players,
           std::optional<BoardList>& list)
      : files_(files),
        c_(c),
        s_(s),
        w_(w),
        clock_(clock),
        report_(report),
        players_(players),
        list_(list) {}

  void board_list(FileInHand& f, std::string_view piece) {
    DecodedList d = decode_board_list(piece, c_.coordinator);
    if (!d.ok) return refuse(f, "a board list " + d.reason);
    const BoardList& l = d.list;
    if (platform::upper(l.league) != platform::upper(c_.name))
      return refuse(f, "a board list of another league (" + l.league + ")");
    if (list_ && (l.game < list_->game || (l.game == list_->game && l.issue <= list_->issue))) {
      report_.note(f.file->name + ": board list " + std::to_string(l.issue) + " of game " +
                   std::to_string(l.game) + " is not newer than the one held; ignored");
      return;
    }
    adopt_list(files_, s_, w_, l, piece, report_);
    list_ = l;
    relay(piece);
  }

  void packet(FileInHand& f, std::string_view piece) {
    if (!list_) {
      report_.note(f.file->name +
                   ": no board list from the coordinator yet; left for the "
                   "next run");
      f.keep = true;
      return;
    }
    Decoded d = decode_packet(piece);
    if (d.fault != Fault::kNone) return refuse(f, d.reason);
    const Packet& p = d.packet;
    if (platform::upper(p.league) != platform::upper(c_.name))
      return refuse(f, "a packet of another league (" + p.league + ")");
    const std::string origin = platform::upper(p.origin);
    if (p.game < list_->game)
      return refuse(f, "a packet of game " + std::to_string(p.game) +
                           " of the league, which the coordinator has ended (game " +
                           std::to_string(list_->game) + " is played)");
    if (p.game > list_->game) {
      report_.note(f.file->name + ": a packet of game " + std::to_string(p.game) +
                   ", newer than the board list held; left for the next run");
      f.keep = true;
      return;
    }
    const ListedBoard* listed = list_->find(origin);
    if (!listed)
      return refuse(f, "a packet of board " + origin + ", which is not on the board list");
    if (!packet_signed_by(d, listed->key))
      return refuse(f, "A PACKET CLAIMING TO BE OF BOARD " + origin + " IS NOT SIGNED WITH " +
                           origin +
                           "'S KEY ON THE BOARD LIST: forged, changed on the way, or "
                           "written by a second board using the id " +
                           origin);
    if (origin == c_.board) {
      report_.note(f.file->name + ": packet " + std::to_string(p.sequence) +
                   " is this board's own, come back; passed over");
      return;
    }
    BoardState& b = s_.board(origin);
    if (p.epoch < b.epoch) {
      report_.note(f.file->name + ": packet " + std::to_string(p.sequence) + " of " + origin +
                   " is of its numbering " + std::to_string(p.epoch) +
                   ", which its numbering " + std::to_string(b.epoch) +
                   " replaced; passed over");
      return;
    }
    if (p.epoch > b.epoch) {
      if (b.epoch != 0)
        report_.note(origin + " numbers its packets afresh (numbering " +
                     std::to_string(p.epoch) + ")" +
                     (b.missing().empty() ? std::string()
                                          : "; its packets " + numbers_text(b.missing()) +
                                                " of the old numbering are no longer awaited"));
      b.epoch = p.epoch;
      b.floor = b.highest = 0;
      b.seen.clear();
    }
    if (b.has_seen(p.sequence)) {
      report_.note(f.file->name + ": packet " + std::to_string(p.sequence) + " of " + origin +
                   " was applied before; passed over");
      // Straight from its origin, a copy is sent again because a board asked
      // for it: a hub passes it on again.
      if (writer_of(f.file->name) == origin) relay(piece);
      return;
    }
    apply(f, p, b);
    relay(piece);
  }

  void refuse(FileInHand& f, const std::string& why) { f.rejected.push_back(why); }

  std::vector<Delivery> letters;
  std::vector<ArrivedAct> acts;    // against gods of this board
  std::vector<std::string> times;  // of the packets applied, for the chart
  std::string relays;              // what a hub passes on
  std::map<std::string, std::vector<uint64_t>> missing_before;

 private:
  bool hub() const {
    const ListedBoard* me = list_ ? list_->find(c_.board) : nullptr;
    return me && me->hub;
  }

  void relay(std::string_view piece) {
    if (hub()) relays += piece;
  }

  void apply(const FileInHand& f, const Packet& p, BoardState& b) {
    if (!missing_before.count(b.id)) missing_before[b.id] = b.missing();
    if (p.epoch > b.roster_epoch ||
        (p.epoch == b.roster_epoch && p.sequence > b.roster_sequence)) {
      b.roster_epoch = p.epoch;
      b.roster_sequence = p.sequence;
      b.roster_time = p.time;
      b.gods = p.gods;
    } else {
      report_.note("the roster of " + b.id + " in packet " + std::to_string(p.sequence) +
                   " is older than the one held; ignored");
    }
    if (p.sequence > b.highest) {
      b.last_time = p.time;
      b.received = time_text(clock_.now());
    }
    b.mark_seen(p.sequence);
    b.give_up_below(p.kept);
    for (const Have& h : p.haves) {
      if (platform::upper(h.board) != c_.board) continue;
      if (p.epoch > b.ack_epoch_of ||
          (p.epoch == b.ack_epoch_of && p.sequence > b.ack_sequence_of)) {
        b.ack_epoch_of = p.epoch;
        b.ack_sequence_of = p.sequence;
        b.ack = h;
      }
    }
    size_t ours = 0;
    for (const LeagueLetter& l : p.letters) {
      if (platform::upper(l.to_board) != c_.board) continue;
      Delivery d{local_name(players_, l.to_god), l.from_god + "@" + b.id, {}};
      for (int i = 0; i < 5; ++i) d.line[i] = l.line[i];
      letters.push_back(d);
      ++ours;
    }
    for (const LeagueAct& a : p.acts)
      if (platform::upper(a.act.to.board) == c_.board) acts.push_back({p.sequence, b.id, a});
    for (const SettledAct& a : p.settled) w_.add_news(a);
    times.push_back(p.time);
    report_.note("applied " + f.file->name + ": packet " + std::to_string(p.sequence) + " of " +
                 b.id + ", " + counted(p.gods.size(), "god") + ", " +
                 counted(p.letters.size(), "letter") + " (" + std::to_string(ours) +
                 " for here)" + (p.acts.empty() ? "" : ", " + counted(p.acts.size(), "act")));
  }

  platform::Files& files_;
  const LeagueConfig& c_;
  LeagueState& s_;
  World& w_;
  platform::Clock& clock_;
  Report& report_;
  const game::PlayerTable& players_;
  std::optional<BoardList>& list_;
};

// Moves a file that held something rejected into BAD/ under a name not yet
// taken there, naming each reason.
void move_to_bad(platform::Spool& spool, const LeagueConfig& c, const FileInHand& f,
                 Report& report) {
  const bool moved = spool.move_aside(c.inbound, f.file->name, kBadDirectory);
  for (const std::string& why : f.rejected)
    report.problem("rejected " + f.file->name + ": " + why);
  report.problem(f.file->name +
                 (moved ? " moved to " + std::string(kBadDirectory) + "/"
                        : " could not be moved to " + std::string(kBadDirectory) + "/"));
}

// Of the board-list and board checks both sends and the coordinator's step
// make: the list held, and this board on it with `key`. Nothing when this
// board cannot send (reported).
std::optional<BoardList> list_for_sending(platform::Files& files, const LeagueConfig& c,
                                          const SecretKey& key, Report& report) {
  std::optional<BoardList> list = held_list(files, c, report);
  if (!list) {
    report.problem("no board list from the league's coordinator yet (" +
                   std::string(kBoardListFile) + "); nothing sent");
    return std::nullopt;
  }
  const ListedBoard* me = list->find(c.board);
  if (!me) {
    report.problem("this board (" + c.board + ") is not on the board list; nothing sent");
    return std::nullopt;
  }
  if (!(me->key == key.public_key())) {
    report.problem(std::string(kSecretKeyFile) + " is not the key the board list names for " +
                   c.board + "; nothing sent");
    return std::nullopt;
  }
  return list;
}

}  // namespace

namespace {

// The numbering a send uses: a new one when this board has none (a new
// board, or LEAGUE.DAT lost) or another board has seen a newer one of it (a
// LEAGUE.DAT put back from a backup); higher than every one used before, so
// receivers take it.
void choose_epoch(LeagueState& s, const platform::DateTime& now, Report& report) {
  uint64_t seen = 0;
  for (const BoardState& b : s.boards) seen = std::max(seen, b.ack.epoch);
  if (s.epoch != 0 && seen <= s.epoch) return;
  const uint64_t old = s.epoch;
  s.epoch = std::max({time_number(now), s.epoch + 1, seen + 1});
  s.sequence = 0;
  s.sending.clear();
  if (old != 0 || seen != 0)
    report.note("this board numbers its packets afresh (numbering " + std::to_string(s.epoch) +
                ")");
}

// The packets kept that no board needs any more are let go: those every
// board on the list has, and, past kMaxKeptPackets, the oldest.
void prune_kept(std::vector<Kept>& kept, const LeagueState& s, const BoardList& list,
                const LeagueConfig& c, Report& report) {
  uint64_t everyone_has = UINT64_MAX;
  for (const ListedBoard& lb : list.boards) {
    if (lb.id == c.board) continue;
    const BoardState* b = s.find_board(lb.id);
    const uint64_t has = b && b->ack.epoch == s.epoch ? b->ack.floor : 0;
    everyone_has = std::min(everyone_has, has);
  }
  std::erase_if(kept, [&](const Kept& k) {
    return k.epoch != s.epoch || k.sequence > s.sequence ||
           (k.sequence <= everyone_has &&
            std::find(s.sending.begin(), s.sending.end(), k.sequence) == s.sending.end());
  });
  if (kept.size() > kMaxKeptPackets) {
    const size_t drop = kept.size() - kMaxKeptPackets;
    report.problem("packets " + std::to_string(kept.front().sequence) + " to " +
                   std::to_string(kept[drop - 1].sequence) +
                   " are no longer kept for sending again; a board that has not got them "
                   "never will");
    kept.erase(kept.begin(), kept.begin() + static_cast<ptrdiff_t>(drop));
  }
}

}  // namespace

void send(platform::Files& files, platform::Spool& spool, const LeagueConfig& c,
          const SecretKey& key, platform::Clock& clock, Report& report) {
  check_links(spool, c);
  platform::FileLock lock = game::lock_game_files(files, clock);
  LeagueState s = load_or_report(files, report);
  World w = load_world_or_report(files, report);
  finish_delivery(files, s, report);
  finish_settlement(files, w, report);
  std::optional<BoardList> list = list_for_sending(files, c, key, report);
  if (!list) return;
  if (s.game != list->game) {
    if (s.game != 0) start_new_game(files, s, w, list->game, report);
    s.game = list->game;
  }
  const platform::DateTime now = clock.now();
  choose_epoch(s, now, report);
  std::vector<Kept> kept = load_kept(files);
  prune_kept(kept, s, *list, c, report);

  std::vector<std::string> skipped;
  std::vector<RosterGod> own = own_roster(files, &skipped);
  for (const std::string& name : skipped)
    report.problem("god " + name +
                   " is left out of the roster: a league name is 1 to 30 "
                   "characters without control characters");
  Packet base;
  base.league = c.name;
  base.game = s.game;
  base.origin = c.board;
  base.epoch = s.epoch;
  base.time = time_text(now);
  base.gods = own;
  base.acts = w.outbound;
  base.settled = w.settled_out;
  for (const ListedBoard& lb : list->boards)
    if (const BoardState* b = s.find_board(lb.id); b && b->epoch != 0)
      base.haves.push_back(b->have());

  // What goes out: the packets asked for again and those a crash kept from
  // some link, then the new ones.
  std::vector<uint64_t> again = s.sending;
  for (const ListedBoard& lb : list->boards)
    if (const BoardState* b = s.find_board(lb.id); b && b->ack.epoch == s.epoch)
      for (uint64_t m : b->ack.missing) again.push_back(m);
  std::sort(again.begin(), again.end());
  again.erase(std::unique(again.begin(), again.end()), again.end());
  std::string out;
  std::vector<uint64_t> resent;
  // Half a file at most: what does not fit is asked for again and goes next time.
  for (const Kept& k : kept)
    if (std::binary_search(again.begin(), again.end(), k.sequence) &&
        out.size() + k.bytes.size() <= kMaxFileBytes / 2) {
      out += k.bytes;
      resent.push_back(k.sequence);
    }
  std::vector<uint64_t> fresh;
  size_t letters = 0;
  const uint64_t first = s.sequence + 1;
  std::vector<LeagueLetter> outgoing = s.queued;
  outgoing.insert(outgoing.end(), w.letters.begin(), w.letters.end());
  for (Packet& p : split_send(base, outgoing)) {
    p.sequence = ++s.sequence;
    p.kept = kept.empty() ? p.sequence : kept.front().sequence;
    std::string bytes = encode_packet(p, key);
    out += bytes;
    kept.push_back({p.epoch, p.sequence, std::move(bytes)});
    fresh.push_back(p.sequence);
    letters += p.letters.size();
  }
  // The packets are kept before LEAGUE.DAT counts their numbers as used.
  save_kept(files, kept);
  s.sent = base.time;
  s.queued.clear();
  s.sending = fresh;
  for (uint64_t n : resent)
    if (std::find(fresh.begin(), fresh.end(), n) == fresh.end()) s.sending.push_back(n);
  std::sort(s.sending.begin(), s.sending.end());
  save_state(files, s);
  // What the packets carry of the world is on its way: an act sent twice (a
  // crash here) is settled once, by its number.
  w.outbound.clear();
  w.settled_out.clear();
  w.letters.clear();
  w.add_point(score_point(c, s, own, base.time));
  save_world(files, w);

  // One file for each link's directory; on a hub it holds what it passes on
  // as well, but nothing back to the board it came from.
  std::string relays;
  const bool hub = list->find(c.board)->hub;
  if (hub && !files.read(kRelayFile, relays)) relays.clear();
  const std::vector<std::string_view> pieces = file_pieces(relays);
  std::vector<std::string> origin_of(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i)
    if (!is_board_list(pieces[i]))
      if (Decoded d = decode_packet(pieces[i]); d.fault == Fault::kNone)
        origin_of[i] = platform::upper(d.packet.origin);
  std::vector<std::pair<std::string, std::vector<std::string>>> dirs = link_directories(c);
  std::vector<std::string> contents;
  contents.reserve(dirs.size());
  // A file stays within what a board accepts: what does not fit in one
  // link's file waits in LEAGUE.RLY for the next send (to every link again).
  size_t passed_on = pieces.size();
  for (const auto& [dir, boards] : dirs) {
    std::string bytes = out;
    size_t i = 0;
    for (; i < pieces.size(); ++i) {
      if (std::find(boards.begin(), boards.end(), origin_of[i]) != boards.end()) continue;
      if (bytes.size() + pieces[i].size() > kMaxFileBytes) break;
      bytes += pieces[i];
    }
    passed_on = std::min(passed_on, i);
    contents.push_back(std::move(bytes));
  }
  std::vector<platform::SpoolJob> jobs;
  const std::string name =
      c.board + "-" + std::to_string(s.epoch) + "-" + std::to_string(first) + kPacketSuffix;
  for (size_t i = 0; i < dirs.size(); ++i) jobs.push_back({dirs[i].first, name, contents[i]});
  std::vector<platform::SpoolFailure> failed = spool.write(jobs);
  for (const platform::SpoolFailure& f : failed)
    report.problem("cannot write " + name + " into " + f.directory + " (error " +
                   std::to_string(f.error) + "); its packets go again with the next send");
  if (failed.empty()) {
    s.sending.clear();
    save_state(files, s);
    if (passed_on < pieces.size()) {
      std::string rest;
      for (size_t i = passed_on; i < pieces.size(); ++i) rest += pieces[i];
      files.replace(kRelayFile, rest);
    } else if (hub && files.exists(kRelayFile)) {
      files.remove(kRelayFile);
    }
  }
  report.note("sent packet" + std::string(fresh.size() == 1 ? " " : "s ") +
              std::to_string(fresh.front()) +
              (fresh.size() == 1 ? "" : " to " + std::to_string(fresh.back())) +
              " of numbering " + std::to_string(s.epoch) + ": " + counted(own.size(), "god") +
              ", " + counted(letters, "letter") +
              (base.acts.empty() ? "" : ", " + counted(base.acts.size(), "act")) +
              (resent.empty() ? "" : "; sent again: " + numbers_text(resent)));
  rewrite_bulletins(files, c, s, own, w, clock);
}

void receive(platform::Files& files, platform::Spool& spool, const LeagueConfig& c,
             platform::Clock& clock, Report& report) {
  std::vector<Inbound> inbound = packet_files(spool, c.inbound);
  platform::FileLock lock = game::lock_game_files(files, clock);
  LeagueState s = load_or_report(files, report);
  World w = load_world_or_report(files, report);
  finish_delivery(files, s, report);
  finish_settlement(files, w, report);
  std::optional<BoardList> list = held_list(files, c, report);
  auto players = std::make_unique<game::PlayerTable>();
  game::load_players(files, *players);
  const std::vector<RosterGod> own_before = own_roster(files);
  Receiver receiver(files, c, s, w, clock, report, *players, list);

  std::vector<FileInHand> hand(inbound.size());
  for (size_t i = 0; i < inbound.size(); ++i) {
    FileInHand& f = hand[i];
    f.file = &inbound[i];
    if (f.file->size > kMaxFileBytes || !spool.read(f.file->path, kMaxFileBytes, f.bytes)) {
      if (f.file->size > kMaxFileBytes) {
        f.rejected.push_back("over 64 MiB");
      } else {
        report.problem("cannot read " + f.file->name + "; left for the next run");
        f.keep = true;
      }
      continue;
    }
    f.pieces = file_pieces(f.bytes);
    if (f.pieces.empty()) f.rejected.push_back("an empty file");
  }
  // The board lists first: a new one may name a board whose packets came in
  // the same batch.
  for (FileInHand& f : hand)
    for (std::string_view piece : f.pieces)
      if (is_board_list(piece)) receiver.board_list(f, piece);
  for (FileInHand& f : hand)
    for (std::string_view piece : f.pieces)
      if (!is_board_list(piece)) receiver.packet(f, piece);

  for (auto& [id, before] : receiver.missing_before) {
    const BoardState* b = s.find_board(id);
    std::vector<uint64_t> now_missing;
    for (uint64_t n : b->missing())
      if (!std::binary_search(before.begin(), before.end(), n)) now_missing.push_back(n);
    if (!now_missing.empty())
      report.note("packet" + std::string(now_missing.size() == 1 ? " " : "s ") +
                  numbers_text(now_missing) + " of " + id +
                  " missing in transit; asked for again with the next send");
  }
  // Every packet of the batch gives the chart a point of the top ten as the
  // batch leaves it; only the newest the chart keeps are worth making.
  if (!receiver.times.empty()) {
    ScorePoint point = score_point(c, s, own_before, "");
    const size_t n = receiver.times.size();
    for (size_t i = n > kHistoryKept ? n - kHistoryKept : 0; i < n; ++i) {
      point.time = receiver.times[i];
      w.add_point(point);
    }
  }
  // The acts are settled on USERS.DAT (a settlement cut short is finished by
  // the next run, each act once by its number).
  settle_acts(files, c, w, receiver.acts, clock, report);
  save_world(files, w);
  // What a hub passes on is kept before the packets count as applied.
  if (!receiver.relays.empty()) {
    std::string relays;
    if (!files.read(kRelayFile, relays)) relays.clear();
    files.replace(kRelayFile, relays + receiver.relays);
  }
  if (!receiver.letters.empty()) {
    stage_messages(files, receiver.letters);
    s.delivering = receiver.letters;
    save_state(files, s);
    put_staged_messages(files);
    s.delivering.clear();
  }
  save_state(files, s);
  for (const FileInHand& f : hand) {
    if (!f.rejected.empty()) {
      move_to_bad(spool, c, f, report);
    } else if (!f.keep && !spool.remove(f.file->path)) {
      report.problem("cannot remove " + f.file->name + " from the inbound directory");
    }
  }
  rewrite_bulletins(files, c, s, own_roster(files), w, clock);
}

void publish_board_list(platform::Files& files, platform::Spool& spool, const LeagueConfig& c,
                        const SecretKey& key, std::string_view boards_text, bool new_game,
                        platform::Clock& clock, Report& report) {
  if (!(key.public_key() == c.coordinator))
    throw ConfigError{std::string(kSecretKeyFile) +
                      " is not the league coordinator's key "
                      "(COORDINATOR in LEAGUE.CFG): only the coordinator signs the board list"};
  std::string what;
  std::optional<std::vector<ListedBoard>> boards = parse_board_lines(boards_text, what);
  if (!boards) throw ConfigError{"the list of boards, " + what};
  check_links(spool, c);
  platform::FileLock lock = game::lock_game_files(files, clock);
  LeagueState s = load_or_report(files, report);
  World w = load_world_or_report(files, report);
  finish_delivery(files, s, report);
  finish_settlement(files, w, report);
  std::optional<BoardList> held = held_list(files, c, report);
  BoardList l;
  l.league = c.name;
  l.game = held ? held->game + (new_game ? 1 : 0) : 1;
  l.issue = held ? held->issue + 1 : 1;
  l.time = time_text(clock.now());
  l.boards = *boards;
  const std::string bytes = encode_board_list(l, key);
  adopt_list(files, s, w, l, bytes, report);
  save_world(files, w);
  save_state(files, s);
  std::vector<std::string> dirs;
  for (const auto& d : link_directories(c)) dirs.push_back(d.first);
  const std::string name =
      c.board + "-L" + std::to_string(l.game) + "-" + std::to_string(l.issue) + kPacketSuffix;
  for (const platform::SpoolFailure& f : spool.write_everywhere(dirs, name, bytes))
    report.problem("cannot write " + name + " into " + f.directory + " (error " +
                   std::to_string(f.error) + ")");
  report.note("signed board list " + std::to_string(l.issue) + " of game " +
              std::to_string(l.game) + ": " + counted(l.boards.size(), "board"));
  rewrite_bulletins(files, c, s, own_roster(files), w, clock);
}

std::string status(platform::Files& files, const LeagueConfig& c) {
  LeagueState s = load_state(files);
  std::optional<BoardList> list;
  {
    std::string bytes;
    if (files.read(kBoardListFile, bytes)) {
      DecodedList d = decode_board_list(bytes, c.coordinator);
      if (d.ok) list = d.list;
    }
  }
  std::vector<RosterGod> own = own_roster(files);
  std::string out = "League " + c.name + ", board " + c.board;
  if (list) {
    const ListedBoard* me = list->find(c.board);
    out += (me && me->hub ? " (hub)" : "") + std::string(", game ") +
           std::to_string(list->game) + ", board list " + std::to_string(list->issue) + " of " +
           list->time + "\n";
  } else {
    out += ", no board list from the coordinator yet\n";
  }
  out += "\n  God                            Followers' name   Followers     Score\n";
  char buf[160];
  auto god_lines = [&](const std::vector<RosterGod>& gods) {
    for (const RosterGod& g : gods) {
      std::snprintf(buf, sizeof buf, "  %-30s %-16.16s %10d %9d %s\n", g.name.c_str(),
                    g.faith.c_str(), g.followers, g.score, standing_word(g.standing));
      out += buf;
    }
  };
  out += "\n" + c.board + " (this board): last packet sent " +
         (s.sequence ? std::to_string(s.sequence) + " of numbering " + std::to_string(s.epoch) +
                           " at " + s.sent
                     : std::string("none")) +
         ", " + counted(s.queued.size(), "letter") + " waiting, " + counted(own.size(), "god") +
         "\n";
  god_lines(own);
  if (list) {
    for (const ListedBoard& lb : list->boards) {
      if (lb.id == c.board) continue;
      const BoardState* b = s.find_board(lb.id);
      out += "\n" + lb.id + (lb.hub ? " (hub)" : "") + ": ";
      if (!b || b->highest == 0) {
        out += "no packet seen yet\n";
        continue;
      }
      out += "last packet " + std::to_string(b->highest) + " of " + b->last_time +
             ", received " + b->received + ", " + counted(b->gods.size(), "god") + "\n";
      std::vector<uint64_t> missing = b->missing();
      if (!missing.empty())
        out += "  missing in transit: packet" + std::string(missing.size() == 1 ? " " : "s ") +
               numbers_text(missing) + "\n";
      god_lines(b->gods);
    }
  }
  out += "\nLeague Top Ten\n";
  std::vector<Placed> top = league_top_ten(c, s, own);
  for (size_t i = 0; i < top.size(); ++i) {
    std::string who = top[i].god.name + "@" + top[i].board;
    std::snprintf(buf, sizeof buf, "  %2zu. %-40s %11d\n", i + 1, who.c_str(),
                  top[i].god.score);
    out += buf;
  }
  if (top.empty()) out += "  (no active god yet)\n";
  return out;
}

}  // namespace dv::league
