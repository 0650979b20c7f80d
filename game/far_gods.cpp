/*
 * Builds a god of another board as a new copy on each call, so changing the result alters neither
 * the roster nor the session's acts.
 */
#include "game/far_gods.h"

namespace dv::game {

std::optional<God> far_god(Game& g, const std::string& tag) {
  if (!g.league || tag.find('@') == std::string::npos) return std::nullopt;
  std::optional<LeagueLink::FarGod> f = g.league->far_god(tag);
  if (!f) return std::nullopt;
  God e;
  e.UNAME = tag;
  e.FGOD = f->faith;
  e.FOLLOWER = f->followers;
  e.RESPECT = f->respect;
  e.ENERGY = f->energy;
  e.FPOWER = f->power;
  e.FDEFENSE = f->defense;
  e.FIQ = f->iq;
  e.MIRACLE = f->miracle;
  // Replaying on a new copy keeps an act from counting twice.
  for (const FarAct& a : g.far_acts)
    if (far_tag(a.to) == tag) settle_far_act(e, a);
  return e;
}

FarAddressee far_address(const std::string& tag) {
  size_t at = tag.rfind('@');
  if (at == std::string::npos) return {tag, ""};
  // For example, "A@B@C" gives the god "A@B" and the board "C".
  return {tag.substr(0, at), tag.substr(at + 1)};
}

}  // namespace dv::game
