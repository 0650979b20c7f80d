// Both steps hold the game's lock from the first read of the league's state
// to its last rewrite, so a session's letter or a second run never falls
// between. Each change that spans two files is recorded in LEAGUE.DAT first
// (a packet in LEAGUE.PKT not yet at every link, letters not yet appended to
// MESSAGES.DAT), so the next run finishes it after a crash instead of
// losing it or doing it twice.
#include "league/exchange.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "game/data/datafiles.h"
#include "game/data/game_lock.h"
#include "league/news.h"
#include "league/roster.h"
#include "league/settle.h"
#include "league/state.h"
#include "league/world.h"
#include "league/text_lines.h"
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

std::string in_dir(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The distinct link directories, leaving out those of the boards `skip`.
std::vector<std::string> link_directories(const LeagueConfig& c,
                                          const std::vector<std::string>& skip = {}) {
  std::vector<std::string> skip_dirs;
  for (const std::string& id : skip)
    if (const Link* l = c.link(id)) skip_dirs.push_back(l->directory);
  std::vector<std::string> dirs;
  for (const Link& l : c.links) {
    if (std::find(skip_dirs.begin(), skip_dirs.end(), l.directory) != skip_dirs.end()) continue;
    if (std::find(dirs.begin(), dirs.end(), l.directory) == dirs.end())
      dirs.push_back(l.directory);
  }
  return dirs;
}

void check_links(platform::Spool& spool, const LeagueConfig& c) {
  for (const Link& l : c.links)
    if (!spool.is_directory(l.directory))
      throw ConfigError{std::string(kConfigFile) + ": the directory of link " + l.id + " (" +
                        l.directory + ") does not exist"};
}

// Writes `bytes` as `name` into each of `dirs`; false (reported) when any
// write failed. The file appears whole, and the temporary it is written to
// starts with a dot, which a mailer's scan of its outbound passes over.
bool deliver(platform::Spool& spool, const std::vector<std::string>& dirs,
             const std::string& name, const std::string& bytes, Report& report) {
  std::vector<platform::SpoolFailure> failed = spool.write_everywhere(dirs, name, bytes);
  for (const platform::SpoolFailure& f : failed)
    report.problem("cannot write " + name + " into " + f.directory + " (error " +
                   std::to_string(f.error) + ")");
  return failed.empty();
}

// The size of MESSAGES.DAT, 0 when there is none.
uint64_t messages_size(platform::Files& files) {
  std::string bytes;
  return files.read(kMessagesFile, bytes) ? bytes.size() : 0;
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

// Finishes what a crash cut short; the state is saved when it changed.
void finish_interrupted(platform::Files& files, platform::Spool& spool, const LeagueConfig& c,
                        LeagueState& s, Report& report) {
  bool changed = false;
  if (!s.delivering.empty()) {
    if (messages_size(files) == s.delivering_from) {
      game::append_messages(files, as_messages(s.delivering));
      report.note("appended " + counted(s.delivering.size(), "letter") +
                  " an interrupted receive left");
    } else {
      report.note("letters of an interrupted receive were already in MESSAGES.DAT");
    }
    s.delivering.clear();
    s.delivering_from = 0;
    changed = true;
  }
  if (s.sending != 0) {
    std::string bytes;
    Decoded d;
    if (files.read(kSentPacketFile, bytes)) d = decode_packet(bytes);
    if (bytes.empty() || d.fault != Fault::kNone || d.packet.sequence != s.sending) {
      report.problem(std::string(kSentPacketFile) + " does not hold packet " +
                     std::to_string(s.sending) + "; it is not sent again");
    } else if (!deliver(spool, link_directories(c), packet_file_name(c.board, s.sending), bytes,
                        report)) {
      return;
    }
    s.sending = 0;
    changed = true;
  }
  if (changed) save_state(files, s);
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
  try {
    return load_world(files);
  } catch (const FormFault& f) {
    report.problem(std::string(kWorldFile) + " is damaged (" + f.what + "); nothing done");
    throw platform::RuntimeError(platform::Error::kInputPastEnd, 0);
  }
}

struct Inbound {
  std::string name;
  std::string path;
  uint64_t size = 0;
};

// True for "NAME.dvl", and for "NAME.dvl.N" as a mailer names a second file
// of the same name; hidden files (a mailer's or our own temporaries) are not.
bool is_packet_name(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  std::string base = name;
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot + 1 < base.size() &&
      base.find_first_not_of("0123456789", dot + 1) == std::string::npos)
    base.resize(dot);
  const std::string suffix = kPacketSuffix;
  return base.size() > suffix.size() &&
         platform::lower(base.substr(base.size() - suffix.size())) == suffix;
}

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

// Moves a rejected packet into BAD/ under a name not yet taken there.
void move_to_bad(platform::Spool& spool, const LeagueConfig& c, const Inbound& f,
                 const std::string& why, Report& report) {
  const bool moved = spool.move_aside(c.inbound, f.name, kBadDirectory);
  report.problem("rejected " + f.name + ": " + why +
                 (moved ? "; moved to " + std::string(kBadDirectory) + "/"
                        : "; could not be moved to " + std::string(kBadDirectory) + "/"));
}

// The stored name of the god of this board named `name` (letter case
// aside), else `name` as the letter gives it.
std::string local_name(const game::PlayerTable& t, const std::string& name) {
  const int n = std::min(static_cast<int>(t.USERS), game::kPlayerSlots);
  for (int i = 1; i <= n; ++i)
    if (platform::upper(t.slot[i].UNAME) == platform::upper(name)) return t.slot[i].UNAME;
  return name;
}

// What one packet file amounts to.
enum class Verdict { kAccepted, kDuplicate, kOwn, kRejected, kKept };

// A packet that passed every check, to be relayed (on a hub) and applied.
struct Taken {
  const Inbound* file = nullptr;
  Packet packet;
  std::string origin, from;  // upper case
};

class Receiver {
 public:
  Receiver(platform::Spool& spool, const LeagueConfig& c, LeagueState& s, platform::Clock& clock,
           Report& report, const game::PlayerTable& players)
      : spool_(spool), c_(c), s_(s), clock_(clock), report_(report), players_(players) {}

  // Reads and checks one file; a packet to apply goes into `accepted`.
  Verdict check(const Inbound& f, std::vector<Taken>& accepted) {
    if (f.size > kMaxPacketBytes) return reject(f, "over 1 MiB");
    std::string bytes;
    if (!spool_.read(f.path, kMaxPacketBytes, bytes)) {
      report_.problem("cannot read " + f.name + "; left for the next run");
      return Verdict::kKept;
    }
    Decoded d = decode_packet(bytes);
    if (d.fault != Fault::kNone) return reject(f, d.reason);
    Packet& p = d.packet;
    if (platform::upper(p.league) != platform::upper(c_.name))
      return reject(f, "of another league (" + p.league + ")");
    const std::string origin = platform::upper(p.origin), from = platform::upper(p.from);
    if (!c_.link(from)) return reject(f, "from board " + from + ", which LEAGUE.CFG does not link");
    if (origin == c_.board) {
      report_.note(f.name + " is this board's own packet, come back; removed");
      return Verdict::kOwn;
    }
    if (!c_.link(origin))
      return reject(f, "relayed from board " + origin + ", which LEAGUE.CFG does not link");
    const BoardState* b = s_.find_board(origin);
    bool seen = b && b->has_seen(p.sequence);
    for (const Taken& t : accepted)
      seen = seen || (t.origin == origin && t.packet.sequence == p.sequence);
    if (seen) {
      report_.note(f.name + ": packet " + std::to_string(p.sequence) + " of " + origin +
                   " was applied before; removed");
      return Verdict::kDuplicate;
    }
    accepted.push_back({&f, std::move(p), origin, from});
    return Verdict::kAccepted;
  }

  // The relay of an accepted packet: this board as its writer.
  std::string relayed(const Taken& t) const {
    Packet copy = t.packet;
    copy.from = c_.board;
    return encode_packet(copy);
  }

  void apply(const Taken& t, std::vector<Delivery>& letters, std::vector<ArrivedAct>& acts,
             World& world) {
    const Packet& p = t.packet;
    BoardState& b = s_.board(t.origin);
    if (p.sequence > b.roster_sequence) {
      b.roster_sequence = p.sequence;
      b.roster_time = p.time;
      b.gods = p.gods;
    } else {
      report_.note("the roster of " + t.origin + " in packet " + std::to_string(p.sequence) +
                   " is older than the one held; ignored");
    }
    if (p.sequence > b.last_sequence) {
      b.last_sequence = p.sequence;
      b.last_time = p.time;
      b.received = time_text(clock_.now());
    }
    b.mark_seen(p.sequence);
    for (const LeagueLetter& l : p.letters) {
      if (platform::upper(l.to_board) != c_.board) continue;
      Delivery d{local_name(players_, l.to_god), l.from_god + "@" + t.origin, {}};
      for (int i = 0; i < 5; ++i) d.line[i] = l.line[i];
      letters.push_back(d);
    }
    for (const LeagueAct& a : p.acts)
      if (platform::upper(a.act.to.board) == c_.board) acts.push_back({p.sequence, t.origin, a});
    for (const SettledAct& a : p.settled) world.add_news(a);
    report_.note("applied " + t.file->name + ": packet " + std::to_string(p.sequence) + " of " +
                 t.origin + (t.from != t.origin ? " by way of " + t.from : "") + ", " +
                 counted(p.gods.size(), "god") + ", " + counted(p.letters.size(), "letter"));
  }

 private:
  Verdict reject(const Inbound& f, const std::string& why) {
    move_to_bad(spool_, c_, f, why, report_);
    return Verdict::kRejected;
  }

  platform::Spool& spool_;
  const LeagueConfig& c_;
  LeagueState& s_;
  platform::Clock& clock_;
  Report& report_;
  const game::PlayerTable& players_;
};

// A hub's relays of the accepted packets, all written at once; returns, for
// each packet, whether every link got it.
std::vector<bool> relay_all(platform::Spool& spool, const LeagueConfig& c,
                            const Receiver& receiver, const std::vector<Taken>& accepted,
                            Report& report) {
  std::vector<bool> relayed(accepted.size(), true);
  if (!c.hub) return relayed;
  std::vector<std::string> bytes;
  bytes.reserve(accepted.size());
  std::vector<platform::SpoolJob> jobs;
  std::vector<size_t> packet_of;
  for (size_t i = 0; i < accepted.size(); ++i) {
    const Taken& t = accepted[i];
    bytes.push_back(receiver.relayed(t));
    const std::string name = packet_file_name(t.origin, t.packet.sequence);
    for (const std::string& dir : link_directories(c, {t.origin, t.from})) {
      jobs.push_back({dir, name, bytes.back()});
      packet_of.push_back(i);
    }
  }
  for (const platform::SpoolFailure& f : spool.write(jobs)) {
    report.problem("cannot write " + jobs[f.job].name + " into " + f.directory + " (error " +
                   std::to_string(f.error) + ")");
    relayed[packet_of[f.job]] = false;
  }
  return relayed;
}

LeagueState load_or_report(platform::Files& files, Report& report) {
  try {
    return load_state(files);
  } catch (const FormFault& f) {
    report.problem(std::string(kStateFile) + " is damaged (" + f.what + "); nothing done");
    throw platform::RuntimeError(platform::Error::kInputPastEnd, 0);
  }
}

}  // namespace

std::string packet_file_name(const std::string& origin, uint64_t sequence) {
  return origin + "-" + std::to_string(sequence) + kPacketSuffix;
}

void send(platform::Files& files, platform::Spool& spool, const LeagueConfig& c,
          platform::Clock& clock, Report& report) {
  check_links(spool, c);
  platform::FileLock lock = game::lock_game_files(files, clock);
  LeagueState s = load_or_report(files, report);
  World w = load_world_or_report(files, report);
  finish_interrupted(files, spool, c, s, report);
  finish_settlement(files, w, report);
  std::vector<std::string> skipped;
  std::vector<RosterGod> own = own_roster(files, &skipped);
  for (const std::string& name : skipped)
    report.problem("god " + name + " is left out of the roster: a league name is 1 to 30 "
                   "characters without control characters");
  const platform::DateTime now = clock.now();
  Packet p;
  p.league = c.name;
  p.origin = p.from = c.board;
  p.sequence = std::max(s.sequence + 1, time_number(now));
  p.time = time_text(now);
  p.gods = own;
  p.letters = s.queued;
  p.letters.insert(p.letters.end(), w.letters.begin(), w.letters.end());
  p.acts = w.outbound;
  p.settled = w.settled_out;
  const std::string bytes = encode_packet(p);
  // The packet is kept before the state says it is on its way.
  files.replace(kSentPacketFile, bytes);
  s.sequence = p.sequence;
  s.sent = p.time;
  s.sending = p.sequence;
  s.queued.clear();
  save_state(files, s);
  // What the packet carries is on its way: an act sent twice (a crash here)
  // is settled once, by its number.
  w.outbound.clear();
  w.settled_out.clear();
  w.letters.clear();
  w.add_point(score_point(c, s, own, p.time));
  save_world(files, w);
  if (deliver(spool, link_directories(c), packet_file_name(c.board, p.sequence), bytes,
              report)) {
    s.sending = 0;
    save_state(files, s);
  }
  report.note("sent packet " + std::to_string(p.sequence) + ": " + counted(p.gods.size(), "god") +
              ", " + counted(p.letters.size(), "letter") +
              (p.acts.empty() ? "" : ", " + counted(p.acts.size(), "act")));
  rewrite_bulletins(files, c, s, own, w, clock);
}

void receive(platform::Files& files, platform::Spool& spool, const LeagueConfig& c,
             platform::Clock& clock, Report& report) {
  std::vector<Inbound> packets = packet_files(spool, c.inbound);
  platform::FileLock lock = game::lock_game_files(files, clock);
  LeagueState s = load_or_report(files, report);
  World w = load_world_or_report(files, report);
  finish_interrupted(files, spool, c, s, report);
  finish_settlement(files, w, report);
  auto players = std::make_unique<game::PlayerTable>();
  game::load_players(files, *players);
  Receiver receiver(spool, c, s, clock, report, *players);
  std::vector<Taken> accepted;
  std::vector<const Inbound*> done;
  for (const Inbound& f : packets) {
    Verdict v = receiver.check(f, accepted);
    if (v == Verdict::kDuplicate || v == Verdict::kOwn) done.push_back(&f);
  }
  std::vector<bool> relayed = relay_all(spool, c, receiver, accepted, report);
  std::vector<Delivery> letters;
  std::vector<ArrivedAct> acts;
  const std::vector<RosterGod> own_before = own_roster(files);
  for (size_t i = 0; i < accepted.size(); ++i) {
    if (!relayed[i]) {
      report.problem(accepted[i].file->name + " is left for the next run, as it could not be "
                     "relayed to every link");
      continue;
    }
    receiver.apply(accepted[i], letters, acts, w);
    w.add_point(score_point(c, s, own_before, accepted[i].packet.time));
    done.push_back(accepted[i].file);
  }
  settle_acts(files, c, w, acts, clock, report);
  save_world(files, w);
  if (!letters.empty()) {
    // The letters are recorded with the base's size before them, then
    // appended in one write, then the record is cleared.
    s.delivering_from = messages_size(files);
    s.delivering = letters;
    save_state(files, s);
    game::append_messages(files, as_messages(letters));
    s.delivering.clear();
    s.delivering_from = 0;
  }
  save_state(files, s);
  for (const Inbound* f : done)
    if (!spool.remove(f->path))
      report.problem("cannot remove " + f->name + " from the inbound directory");
  rewrite_bulletins(files, c, s, own_roster(files), w, clock);
}

std::string status(platform::Files& files, const LeagueConfig& c) {
  LeagueState s = load_state(files);
  std::vector<RosterGod> own = own_roster(files);
  std::string out = "League " + c.name + ", board " + c.board + (c.hub ? " (hub)" : "") + "\n" +
                    "\n  God                            Followers' name   Followers     Score\n";
  char buf[160];
  auto god_lines = [&](const std::vector<RosterGod>& gods) {
    for (const RosterGod& g : gods) {
      std::snprintf(buf, sizeof buf, "  %-30s %-16.16s %10d %9d %s\n", g.name.c_str(),
                    g.faith.c_str(), g.followers, g.score, standing_word(g.standing));
      out += buf;
    }
  };
  out += "\n" + c.board + " (this board): last packet sent " +
         (s.sequence ? std::to_string(s.sequence) + " at " + s.sent : std::string("none")) +
         ", " + counted(s.queued.size(), "letter") + " waiting, " + counted(own.size(), "god") +
         "\n";
  god_lines(own);
  for (const Link& l : c.links) {
    const BoardState* b = s.find_board(l.id);
    out += "\n" + l.id + ": ";
    if (!b || b->last_sequence == 0) {
      out += "no packet seen yet\n";
      continue;
    }
    out += "last packet " + std::to_string(b->last_sequence) + " of " + b->last_time +
           ", received " + b->received + ", " + counted(b->gods.size(), "god") + "\n";
    god_lines(b->gods);
  }
  out += "\nLeague Top Ten\n";
  std::vector<Placed> top = league_top_ten(c, s, own);
  for (size_t i = 0; i < top.size(); ++i) {
    std::string who = top[i].god.name + "@" + top[i].board;
    std::snprintf(buf, sizeof buf, "  %2zu. %-40s %11d\n", i + 1, who.c_str(), top[i].god.score);
    out += buf;
  }
  if (top.empty()) out += "  (no active god yet)\n";
  return out;
}

}  // namespace dv::league
