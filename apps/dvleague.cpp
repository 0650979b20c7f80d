// dvleague: links this board's game into a league of boards, through the
// files a mailer carries. Run in the game directory by the board's scheduler
// or the mailer's event; it never asks anything.
#include <cstdio>
#include <string>

#include "apps/program_info.h"
#include "league/config.h"
#include "league/exchange.h"
#include "league/keys.h"
#include "league/report.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_spool.h"

namespace {

// The raw string ends before the guide's path, which guide_path() works out at run time. main()
// builds this text on every start, because it is an argument of answer_standard_option().
std::string usage() {
  return R"(Usage: dvleague send | receive | status | keygen
       dvleague boards FILE | newgame FILE
       dvleague --help | --version

Links this board's Deivarra game with the other boards of its league, by
packet files a mailer moves between boards. Run it in the game directory,
where LEAGUE.CFG describes the league.

  send      writes this board's packet (its gods and the letters waiting)
            into every link's outbound directory
  receive   applies every packet in the inbound directory, then removes the
            ones applied; a rejected packet is moved to BAD/ there
  status    shows each board's last packet, the packets missing from it, its
            gods and the league top ten
  keygen    makes this board's key pair: LEAGUE.KEY (secret, for this user
            only) and LEAGUE.PUB (the public key, for the coordinator)
  boards    (the coordinator) signs the list of boards in FILE, one a line:
            id, public key, optionally HUB; and sends it to every link
  newgame   (the coordinator) the same, starting a new game of the league

Exit status: 0 all went well; 1 a packet was rejected or a step could not
finish (each problem is named on standard error and in LEAGUE.LOG);
2 LEAGUE.CFG is missing or wrong, or the command line is.

Files, in the current directory (the game's): LEAGUE.CFG, LEAGUE.KEY,
LEAGUE.PUB, LEAGUE.LST, LEAGUE.DAT, LEAGUE.PKT, LEAGUE.RLY, LEAGUE.MSG,
LEAGUE.LOG, LEAGUE.BLT, LEAGUEG.BLT; USERS.DAT and MESSAGES.DAT of the game,
under its lock DV.LCK.

The manual page dvleague(8) tells more, and the sysop's guide all:
  )" + dv::apps::guide_path() +
         "\n";
}

// Handed to Report as its output function and also called directly for a ConfigError, so both
// kinds of message carry the same program prefix.
void to_stderr(const std::string& text) {
  std::fprintf(stderr, "dvleague: %s\n", text.c_str());
}

// Carries out one command that main() has already checked; `argument` is the list file for boards
// and newgame and empty for the rest. A ConfigError ends with 2, while the other two caught errors
// are reported as problems and reach the last return, where the problem count decides between 0
// and 1.
int run(const std::string& command, const std::string& argument) {
  dv::platform::posix::PosixClock clock;
  dv::platform::posix::PosixFiles files;  // the current directory, the game's
  dv::platform::posix::PosixSpool spool;  // the mailer's directories
  dv::league::Report report(files, clock, to_stderr);
  try {
    // This comes before load_config(), so a board can make its keys while it has no LEAGUE.CFG
    // yet.
    if (command == "keygen") {
      const std::string key = dv::league::make_keys(files, dv::league::kSecretKeyFile);
      std::printf("%s\n", key.c_str());
      report.note("made this board's key pair; public key " + key);
      // Output to a pipe or file is buffered, so a full disk may show only at the flush; its
      // result therefore sets the exit code.
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A ConfigError thrown from here on is turned into exit code 2 below.
    dv::league::LeagueConfig config = dv::league::load_config(files);
    if (command == "status") {
      std::fputs(dv::league::status(files, config).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (command == "receive") {
      dv::league::receive(files, spool, config, clock, report);
      return report.problems() > 0 ? 1 : 0;
    }
    // Loaded after status and receive have returned, so run() asks for the secret key file just
    // for send, boards and newgame.
    const dv::league::SecretKey key = dv::league::load_secret_key(dv::league::kSecretKeyFile);
    if (command == "send") {
      dv::league::send(files, spool, config, key, clock, report);
    } else {
      std::string text;
      // An unreadable list counts as a mistake in the command, so it takes the ConfigError path to
      // exit code 2 and nothing is published.
      if (!files.read(argument, text))
        throw dv::league::ConfigError{argument + " cannot be read"};
      // The flag is the one difference between the two commands: true for newgame, false for
      // boards.
      dv::league::publish_board_list(files, spool, config, key, text, command == "newgame",
                                     clock, report);
    }
  } catch (const dv::league::ConfigError& e) {
    // Goes straight to standard error and leaves at once, without passing through the report or
    // its problem count.
    to_stderr(e.what);
    return 2;
  } catch (const dv::platform::LockBusy&) {
    report.problem("the game files stayed locked (DV.LCK) by another program; nothing done");
  } catch (const dv::platform::RuntimeError& e) {
    // The league's files and the game's are left as they were, or as the
    // step's last completed rewrite left them; the next run goes on from there.
    report.problem(command + " stopped by error " + std::to_string(e.number()) +
                   " reading or writing a file in the game directory");
  }
  return report.problems() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto done = dv::apps::answer_standard_option(argc, argv, "dvleague", usage()))
    return *done;
  if (argc < 2) {
    std::fputs(usage().c_str(), stderr);
    return 2;
  }
  const std::string command = argv[1];
  // run() relies on the checks here: it treats a command it does not recognise as boards or
  // newgame, so an unknown word must never reach it.
  const bool takes_file = command == "boards" || command == "newgame";
  if (command != "send" && command != "receive" && command != "status" && command != "keygen" &&
      !takes_file)
    return dv::apps::refuse_command_line("dvleague", argv[1], usage());
  if (takes_file && argc < 3) {
    std::fputs(usage().c_str(), stderr);
    return 2;
  }
  // The count includes the program name, so it is also the index of the first surplus word. With
  // "dvleague send x", argc is 3, allowed is 2 and argv[2], "x", is the word named.
  const int allowed = takes_file ? 3 : 2;
  if (argc > allowed) return dv::apps::refuse_command_line("dvleague", argv[allowed], usage());
  return run(command, takes_file ? argv[2] : "");
}
