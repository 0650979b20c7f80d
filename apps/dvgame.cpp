// dvgame: the door a BBS starts for one caller.
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "apps/program_info.h"
#include "door/door.h"
#include "door/exit.h"
#include "game/data/random.h"
#include "game/game.h"
#include "game/startup.h"
#include "league/game_link.h"
#include "platform/errors.h"
#include "platform/posix/posix_platform.h"

namespace {

std::string usage() {
  return R"(Usage: dvgame CONFIG [/FD] [/H n] [/N n] [/UTF8]
       dvgame LOCAL
       dvgame --help | --version

The Deivarra door: a BBS starts it for one caller, in the game directory. It
reads CONFIG (the game's DV.CFG) and the drop file named on its first line,
plays one session with the caller and writes the drop file back at the end.

  CONFIG    the configuration file, DV.CFG (a path to it will do)
  /FD       the caller's line is the standard input and output
  /H n      the caller's line is the inherited descriptor n (a socket)
  /N n      the board's node number, for %NODE% in DV.CFG line 1
  /UTF8     the caller's terminal takes UTF-8 on this call
  LOCAL     a test session at this terminal as "SysOp"; no file is read

Environment:
  DV_COMn     the device of port COMn in the drop file (else /dev/ttyS<n-1>)
  PCBDRIVE, PCBDIR, PCBNODE, WCNODEID, SBBSNODE, SBBSNNUM, WWIV_INSTANCE
              their values replace %PCBDRIVE% ... %WWIV_INSTANCE% in DV.CFG
              line 1
  PCBDAT      PCBoard's PCBOARD.DAT (else the one beside the drop file)
  DV_LOCAL=0  no screen for the sysop on this terminal
  DV_SEED     a number: the game's random draws start from it
  SHELL       the sysop's shell (F5)

Files, in the current directory (the game's): DV.CFG, USERS.DAT, MIRACLE.DAT,
MIRACLE.1 to MIRACLE.25, MESSAGES.DAT, DV.BUL, DV.BLT, DVG.BLT, DV.LCK,
LINTEL.ERR (the error log), HEAVENS.DOC and PLAYER.DOC; in a league also
LEAGUE.CFG, LEAGUE.DAT, LEAGUE.LOG and LEAGUE.BLT (see dvleague(8)); and the
board's drop file, read at the start and written back at the end.

The manual page dvgame(6) tells more, and the sysop's guide all:
  )" + dv::apps::guide_path() + "\n";
}

// Plays one session; every end arrives as the program's end with its code.
int run(dv::door::Door& d, dv::game::Game& g) {
  try {
    try {
      dv::game::run_session(g);
    } catch (const dv::platform::RuntimeError& e) {
      dv::door::ERRORS(d, e, e.line());
    } catch (const std::bad_alloc&) {
      dv::door::ERRORS(d, dv::platform::Error::kOutOfMemory, g.section);
    } catch (const std::exception&) {
      dv::door::ERRORS(d, dv::platform::Error::kIllegalFunctionCall, g.section);
    }
  } catch (const dv::platform::ProgramEnd& end) {
    return end.exit_code;
  }
  return d.st.exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  // Only these two exact first words change what the door does: anything
  // else is the configuration name or a switch, as a board passes them.
  if (auto done = dv::apps::answer_standard_option(argc, argv, "dvgame", usage())) return *done;
  // The platform restores the sysop's terminal when it goes out of scope,
  // after the session has ended however it ended.
  dv::platform::posix::PosixPlatform host(argc, argv);
  dv::door::Door d(host.platform());
  dv::game::SeededRandom random;
  dv::game::Game g(d, random);
  // A board with LEAGUE.CFG plays in its league; without it the league
  // layer is never asked anything.
  std::unique_ptr<dv::game::LeagueLink> league = dv::league::open_game_link(host.platform().files, host.platform().clock);
  g.league = league.get();
  return run(d, g);
}
