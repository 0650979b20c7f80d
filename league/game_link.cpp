/*
 * Answers the game's questions about gods on other boards and stores what its players send or do
 * to them. Each call loads the state or the world file anew, works on that copy and saves it whole
 * where something changed; between calls the object holds only its file access and its log. The
 * private loaders catch a damaged file, note it in the log and return an empty optional. The
 * public methods turn that into an empty answer, into acts logged as lost or, for a letter, into
 * an error the game receives.
 */
#include "league/game_link.h"

#include <optional>

#include "league/config.h"
#include "league/exchange.h"
#include "league/news.h"
#include "league/world.h"
#include "league/report.h"
#include "league/roster.h"
#include "league/state.h"
#include "league/text_lines.h"
#include "platform/basic.h"
#include "platform/errors.h"

namespace dv::league {

namespace {

using Addressee = game::LeagueLink::Addressee;

// `text` as the league can carry it: control characters made blanks, cut to
// `max` bytes.
std::string carried(const std::string& text, size_t max) {
  std::string s = text.substr(0, max);
  // The cast matters where char is signed: CP437 letters of 0x80 and up would otherwise compare as
  // negative, below 0x20, and be blanked.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return s;
}

class GameLink : public game::LeagueLink {
 public:
  GameLink(platform::Files& files, platform::Clock& clock)
      : files_(files), report_(files, clock, nullptr) {}

  std::vector<Addressee> gods() override {
    std::vector<Addressee> out;
    // Loaded only to see that it is in order; with a faulty configuration the list stays empty
    // even if the state could be read.
    std::optional<LeagueConfig> c = config();
    if (!c) return out;
    std::optional<LeagueState> s = state();
    if (!s) return out;
    for (const BoardState& b : s->boards)
      for (const RosterGod& g : b.gods)
        if (g.standing == Standing::kActive) out.push_back({g.name, b.id});
    return out;
  }

  std::optional<FarGod> far_god(const std::string& tag) override {
    std::optional<LeagueConfig> c = config();
    if (!c) return std::nullopt;
    std::optional<LeagueState> s = state();
    if (!s) return std::nullopt;
    // The tag has to match to the letter, case included, and standing is not looked at, so a
    // banished or killed god is still found here while gods() leaves it out.
    for (const BoardState& b : s->boards)
      for (const RosterGod& g : b.gods)
        if (g.name + "@" + b.id == tag)
          return FarGod{g.name,  b.id,      g.faith, g.followers, g.respect, g.energy,
                        g.power, g.defense, g.iq,    g.miracle};
    return std::nullopt;
  }

  std::optional<Addressee> find(const std::string& typed) override {
    return find_addressee(gods(), typed);
  }

  void queue(const game::Message& m, const Addressee& to) override {
    std::optional<LeagueState> s = state();
    // A letter has nowhere to go without the state, so the caller gets an error, whereas act()
    // only logs its loss.
    if (!s) throw platform::RuntimeError(platform::Error::kInputPastEnd, 0);
    LeagueLetter l;
    l.to_god = to.god;
    l.to_board = to.board;
    l.from_god = carried(m.FROMGOD, kMaxName);
    // The game numbers the lines from 1, the league from 0: LINE[1] to LINE[5] become line[0] to
    // line[4].
    for (int i = 0; i < 5; ++i) l.line[i] = carried(m.LINE[i + 1], kMaxLetterLine);
    // read_letter() refuses an empty SENDER, and one such letter would make the whole packet
    // malformed.
    if (l.from_god.empty()) l.from_god = "?";
    s->queued.push_back(l);
    save_state(files_, *s);
    report_.note("letter from " + l.from_god + " to " + to.god + "@" + to.board + " queued");
  }

  void act(const std::vector<game::FarAct>& acts) override {
    // A damaged LEAGUEW.DAT is the sysop's to mend: the session ends as it
    // would have, and the log says what was lost.
    std::optional<World> w = world();
    if (!w) {
      report_.note(std::to_string(acts.size()) + " acts on other boards' gods are lost");
      return;
    }
    for (const game::FarAct& a : acts) {
      game::FarAct carried_act = a;
      carried_act.by = carried(a.by, kMaxName);
      // The counter rises before it is used, so from 0 the first act gets number 1; read_act()
      // refuses number 0. It is saved along with the acts, so the numbering goes on in the next
      // session.
      w->outbound.push_back({++w->last_act, carried_act});
      report_.note("act " + std::to_string(w->last_act) + " of " + carried_act.by + " against " +
                   a.to.god + "@" + a.to.board + " queued");
    }
    save_world(files_, *w);
  }

  std::vector<Notice> take_notices(const std::string& name) override {
    std::vector<Notice> out;
    std::optional<World> w = world();
    if (!w) return out;
    std::vector<game::FarNotice> kept;
    // Sorts each notice into one of two lists, by the god's name without regard to letter case.
    // The conditional yields the chosen vector itself, so push_back changes `out` or `kept` and
    // not a copy.
    for (const game::FarNotice& n : w->notices)
      (platform::upper(n.act.to.god) == platform::upper(name) ? out : kept).push_back(n);
    if (out.empty()) return out;
    w->notices = kept;
    // The rest is saved before the notices are handed over, so a second call does not return them
    // again.
    save_world(files_, *w);
    return out;
  }

  std::string news() override {
    std::string bytes;
    if (!files_.read(kNewsFile, bytes)) return "";
    return bytes;
  }

  std::string bulletin() override {
    std::string bytes;
    if (!files_.read(kBulletinFile, bytes)) return "";
    return bytes;
  }

 private:
  std::optional<LeagueConfig> config() {
    try {
      return load_config(files_);
    } catch (const ConfigError& e) {
      report_.note(e.what + "; the league is left out of this session");
      return std::nullopt;
    }
  }

  std::optional<World> world() {
    try {
      return load_world(files_);
    } catch (const FormFault& f) {
      report_.note(std::string(kWorldFile) + " is damaged (" + f.what + ")");
    } catch (const platform::RuntimeError&) {
      report_.note(std::string(kWorldFile) + " cannot be read");
    }
    return std::nullopt;
  }

  std::optional<LeagueState> state() {
    try {
      return load_state(files_);
    } catch (const FormFault& f) {
      report_.note(std::string(kStateFile) + " is damaged (" + f.what + ")");
    } catch (const platform::RuntimeError&) {
      report_.note(std::string(kStateFile) + " cannot be read");
    }
    return std::nullopt;
  }

  // Only a reference: the Files object must outlive the link.
  platform::Files& files_;
  Report report_;
};

}  // namespace

std::optional<Addressee> find_addressee(const std::vector<Addressee>& gods,
                                        const std::string& typed) {
  const std::string want = platform::upper(platform::trim(typed));
  // The last '@' divides, since a god's name may hold one and a board id may not: "A@B@BETA" gives
  // god "A@B" on board "BETA".
  size_t at = want.rfind('@');
  if (at != std::string::npos) {
    const std::string god = want.substr(0, at), board = want.substr(at + 1);
    for (const Addressee& a : gods)
      if (platform::upper(a.god) == god && a.board == board) return a;
    return std::nullopt;
  }
  std::optional<Addressee> found;
  // A bare name counts only if a single board bears it: Hermes on ALPHA and on BETA gives nothing,
  // while two entries on the same board are no conflict and the later one is returned.
  for (const Addressee& a : gods) {
    if (platform::upper(a.god) != want) continue;
    if (found && found->board != a.board) return std::nullopt;  // on two boards
    found = a;
  }
  return found;
}

std::unique_ptr<game::LeagueLink> open_game_link(platform::Files& files, platform::Clock& clock) {
  if (!league_configured(files)) return nullptr;
  return std::make_unique<GameLink>(files, clock);
}

}  // namespace dv::league
