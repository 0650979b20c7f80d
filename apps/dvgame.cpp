// dvgame: the door a BBS starts for one caller.
#include <exception>
#include <memory>
#include <new>

#include "door/door.h"
#include "door/exit.h"
#include "game/data/random.h"
#include "game/flow.h"
#include "league/game_link.h"
#include "game/game.h"
#include "platform/errors.h"
#include "platform/posix/posix_platform.h"

namespace {

// Plays one session; every end arrives as the program's end with its code.
int run(dv::door::Door& d, dv::game::Game& g) {
  try {
    try {
      dv::game::run_session(g);
    } catch (const dv::platform::RuntimeError& e) {
      dv::door::ERRORS(d, e.number(), e.line());
    } catch (const std::bad_alloc&) {
      dv::door::ERRORS(d, 7, g.section);  // "Out of Memory"
    } catch (const std::exception&) {
      dv::door::ERRORS(d, 5, g.section);  // "Illegal Function Call"
    }
  } catch (const dv::platform::ProgramEnd& end) {
    return end.exit_code;
  }
  return d.st.exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform restores the sysop's terminal when it goes out of scope,
  // after the session has ended however it ended.
  dv::platform::posix::PosixPlatform host(argc, argv);
  dv::door::Door d(host.platform());
  dv::game::SeededRandom random;
  dv::game::Game g(d, random);
  // A board with LEAGUE.CFG plays in its league; without it the league
  // layer is never asked anything.
  std::unique_ptr<dv::game::LeagueLink> league = dv::league::open_game_link(host.platform().clock);
  g.league = league.get();
  return run(d, g);
}
