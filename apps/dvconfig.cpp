// dvconfig: the sysop's console utility for the game files.
#include <chrono>
#include <ctime>
#include <string>

#include "apps/program_info.h"
#include "config/menu.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/terminal_console.h"

namespace {

std::string usage() {
  return R"(Usage: dvconfig
       dvconfig --help | --version

The Deivarra sysop's utility. Run it in the game directory, as the user the
board runs doors as, to create or reset the game, to set DV.CFG (the drop
file, the board's and your names, the line and screen settings), to edit the
gods and the miracles and to compact the message base. It takes no other
arguments and no settings from the environment. It reads its answers from
standard input, a terminal or a script's pipe, and ends with 0 after Q at its
menu, with 1 when its input ends first.

Files, in the current directory (the game's): DV.CFG (created by the first
run), USERS.DAT, MIRACLE.DAT, MIRACLE.1 to MIRACLE.25, MESSAGES.DAT, and the
lock DV.LCK that every save takes.

The manual page dvconfig(8) tells more, and the sysop's guide all:
  )" + dv::apps::guide_path() +
         "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (auto done = dv::apps::answer_standard_option(argc, argv, "dvconfig", usage()))
    return *done;
  // The utility takes no arguments: a mistyped one is refused before the
  // game directory is touched, so it never creates a DV.CFG by surprise.
  if (argc > 1) return dv::apps::refuse_command_line("dvconfig", argv[1], usage());
  dv::platform::TerminalConsole console;
  dv::game::SeededRandom random;
  // Seeded from the seconds of the day, as the game's generator is.
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
  random.seed(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction);
  dv::platform::posix::PosixClock clock;
  dv::platform::posix::PosixFiles files;  // the current directory, the game's
  return dv::config::run(console, random, clock, files);
}
