// dvconfig, the sysop's utility: its start-up, main menu and five functions.
// Every file it touches lives in the current directory, the game's.
#pragma once

#include <functional>

#include "config/cfgfile.h"
#include "config/ui.h"
#include "game/data/random.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_lock.h"

namespace dv::config {

// Runs the utility until the sysop quits (exit code 0) or the input ends
// (exit code 1). Every save waits through `clock` for the game directory's
// lock, which the game's sessions take too.
int run(platform::Console& console, game::Random& random, platform::Clock& clock);

// Main-menu choice 1: edits `cfg` (just read from DV.CFG) and saves it.
void edit_config(Ui& ui, game::Random& random, Config& cfg);
// Choice 2: pages through USERS.DAT, edits its gods and rewrites it.
void edit_players(Ui& ui);
// Choice 3: edits the 25 miracles of MIRACLE.DAT and rewrites it.
void edit_miracles(Ui& ui);
// Choice 4: drops the 200 oldest letters of a base of 250 or more.
void maintain_messages(Ui& ui);
// Choice 5: after a warning, writes every game file with its first content.
void initialise_game(Ui& ui);

// The screen shown when a function fails with a run-time error.
void error_screen(Ui& ui);
// The screen shown when the game directory's lock stayed taken by a session
// or another copy of the utility: nothing was written.
void busy_screen(Ui& ui);
// An editor's closing question, "Save changes made (y/N)", asked until it is
// answered. On yes runs `save`; a lock that stays taken or a failed write
// shows its screen and keeps the edits in memory (false: back to the editor).
// After a save `saved` shows its message, then the continue prompt. Returns
// true when the sysop is done with the editor.
bool ask_to_save(Ui& ui, const std::function<void()>& save,
                 const std::function<void()>& saved);
// Takes the game directory's lock for a save; throws platform::LockBusy when
// it stays taken.
platform::FileLock lock_for_save(Ui& ui);

}  // namespace dv::config
