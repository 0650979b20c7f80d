#include "game/startup.h"

#include <string>

#include "door/clock.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/output.h"
#include "door/startup.h"
#include "door/textfile.h"
#include "dropfile/dropfiles.h"
#include "game/action_kit.h"
#include "game/data/datafiles.h"
#include "game/data/file_names.h"
#include "game/enrol.h"
#include "game/letters.h"
#include "game/menu.h"
#include "game/notices.h"
#include "platform/basic.h"
#include "platform/clock.h"
#include "platform/errors.h"

namespace dv::game {

namespace {

using door::DIS_PLAY;

void name_the_door(door::Door& d) {
  d.s.PROGNAME = "Deivarra";
  d.st.VERSION = " v1.22";
  d.st.EXENAME = kBulletinName;
  d.st.TIMEOUT = 240;
}

// The draws start from the time of day, unless the setting DV_SEED fixes
// where they start (for a repeatable session).
void seed_from_time_of_day(Game& g) {
  std::string fixed = g.d.p.env.get("DV_SEED");
  if (!fixed.empty()) return g.rng.seed(platform::val(fixed));
  platform::DateTime t = g.d.p.clock.now();
  g.rng.seed(platform::seconds_of_day(t) + t.millisecond / 1000.0);
}

void title_screen(Game& g) {
  g.section = 10;
  door::CLRSCRN(g.d, 0);
  const struct {
    int row;
    const char* text;
    int fg;
  } kTitle[] = {{6, "DEIVARRA", 14},
                {7, "Version 1.22", 11},
                {9, "An online game of Creation and Destruction", 3},
                {10, "Written for almost any type of BBS Software!", 3}};
  for (const auto& line : kTitle)
    DIS_PLAY(g.d, line.text, {.fg = line.fg, .row = line.row, .newline = 1, .centre = 1});
  DIS_PLAY(g.d, "Please wait while data files are loaded", {.fg = 13, .row = 18, .col = 15});
}

void load_tables(Game& g) {
  g.section = 20;
  load_miracles(g.d.p.files, g.miracles);
  dot(g, ".", {.fg = 14});
  g.section = 40;
  if (load_players(g.d.p.files, g.players)) dot(g, ".", {.fg = 13});
  g.login_players = g.players;
  g.section = 45;
  dot(g, ".", {.fg = 12});
  dot(g, ".", {.fg = 11});
  dot(g, "Done!", {.fg = 14, .newline = 1});
}

// The first slot whose player name is the caller's, letter case included;
// 0 for a newcomer. A name stored before names were made fit for the game
// is compared as it is kept now.
int find_caller(Game& g) {
  g.section = 99;
  int users = static_cast<int>(g.players.USERS);
  if (users > kPlayerSlots) users = kPlayerSlots;
  for (int i = 1; i <= users; ++i)
    if (dropfile::caller_name(g.players.slot[i].GNAME) == g.d.s.NAME) return i;
  return 0;
}

// A known god: his record becomes the current god, his letters come first,
// then the notice a banished or killed god is owed.
void log_in(Game& g, int slot) {
  g.section = 140;
  g.ID = static_cast<float>(slot);
  g.god = g.players.slot[slot];
  g.section = 141;
  check_letters(g);
  league_notices(g);
  g.section = 143;
  if (g.god.FOLLOWER < 0) {
    killed_notice(g);
  } else if (g.god.FOLLOWER == 0) {
    banished_notice(g);
  }
}

[[noreturn]] void play(Game& g) {
  g.section = 90;
  // The error routine is in force from here on; a failure that only ended
  // the reading of the player file is forgotten.
  g.d.st.error_resumed = false;
  door::ENTER(g.d);
  door::CLRSCRN(g.d, 0);
  // Sections 91 to 93 are empty: the game passes through them on its way to
  // finding the caller (section 99), so none is ever named in an error report.
  g.section = 91;
  g.section = 92;
  g.section = 93;
  int slot = find_caller(g);
  if (slot == 0) {
    g.section = 110;
    enrol(g);
  } else {
    log_in(g, slot);
  }
  command_menu(g);
}

}  // namespace

void run_session(Game& g) {
  name_the_door(g.d);
  try {
    door::INITIALIZE(g.d);
    door::DETECT_ANSI(g.d);
    seed_from_time_of_day(g);
    g.WORKING = 0;
    title_screen(g);
    load_tables(g);
    play(g);
  } catch (const platform::RuntimeError& e) {
    // The report names the last section entered; an error of the door's own
    // start-up, before the first section, keeps the line it came with.
    door::ERRORS(g.d, e, g.section != 0 ? g.section : e.line());
  }
}

}  // namespace dv::game
