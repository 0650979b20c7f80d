// What the league publishes of its one game world: the news of the acts
// settled between boards (LEAGUENW.BLT and its colour twin LEAGUENG.BLT, laid
// out as the top-ten bulletins are) and LEAGUE.HTM, one self-contained page
// for a sysop's web server with the league top ten, every board's gods, the
// recent acts and a chart of the five best gods' scores.
#pragma once

#include <string>
#include <vector>

#include "league/config.h"
#include "league/roster.h"
#include "league/state.h"
#include "league/world.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kNewsFile = "LEAGUENW.BLT";
inline constexpr const char* kPageFile = "LEAGUE.HTM";

// One act as the news tells it ("Athena@ALPHA's miracle cost Hermes@BETA
// 312 followers").
std::string news_line(const SettledAct& a);

// The plain news bulletin and its colour twin for `news` (newest first).
std::string plain_news(const std::string& league, const std::vector<SettledAct>& news,
                       const platform::DateTime& when);
std::string colour_news(const std::string& league, const std::vector<SettledAct>& news,
                        const platform::DateTime& when);

// The standings page.
std::string standings_page(const LeagueConfig& config, const LeagueState& state,
                           const std::vector<RosterGod>& own, const World& world,
                           const platform::DateTime& when);

// Rewrites LEAGUENW.BLT, LEAGUENG.BLT and LEAGUE.HTM.
void write_world_pages(platform::Files& files, const LeagueConfig& config,
                       const LeagueState& state, const std::vector<RosterGod>& own,
                       const World& world, const platform::DateTime& when);

}  // namespace dv::league
