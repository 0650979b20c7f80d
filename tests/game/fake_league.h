// A league in memory for the game's tests: other boards' gods as their
// rosters show them, and what the game hands the league recorded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/action_kit.h"
#include "game/league_link.h"

namespace dv::game::testing {

class FakeLeague : public LeagueLink {
 public:
  std::vector<Addressee> gods() override {
    std::vector<Addressee> out;
    for (const FarGod& f : far_)
      if (f.followers > 0) out.push_back({f.god, f.board});
    return out;
  }
  std::optional<FarGod> far_god(const std::string& tag) override {
    for (const FarGod& f : far_)
      if (f.god + "@" + f.board == tag) return f;
    return std::nullopt;
  }
  // A bare name matches when one board alone has it, as the real link does.
  std::optional<Addressee> find(const std::string& typed) override {
    std::optional<Addressee> found;
    for (const Addressee& a : gods()) {
      if (same_name(a.god + "@" + a.board, typed)) return a;
      if (!same_name(a.god, typed)) continue;
      if (found && found->board != a.board) return std::nullopt;
      found = a;
    }
    return found;
  }
  void queue(const Message& m, const Addressee& to) override { queued.push_back({m, to}); }
  std::string bulletin() override { return bulletin_; }
  std::string news() override { return news_; }
  void act(const std::vector<FarAct>& a) override {
    acts.insert(acts.end(), a.begin(), a.end());
  }
  std::vector<Notice> take_notices(const std::string& name) override {
    std::vector<Notice> out, kept;
    for (const Notice& n : notices) (n.act.to.god == name ? out : kept).push_back(n);
    notices = kept;
    return out;
  }

  // Adds a god of board `board` with a new god's values and `followers`.
  FarGod& add(const std::string& god, const std::string& board, int32_t followers) {
    far_.push_back({god, board, god + "ites", followers, 1, 20, 1, 1, 1, 1});
    return far_.back();
  }

  std::vector<FarGod> far_;
  std::string bulletin_;
  std::string news_;
  std::vector<FarAct> acts;
  std::vector<Notice> notices;
  struct Queued {
    Message m;
    Addressee to;
  };
  std::vector<Queued> queued;
};

}  // namespace dv::game::testing
