/*
 * Drives the utility from start-up to exit. The configuration is read or created first, then the
 * menu is shown again after each choice until the sysop quits. Failures of a function are caught
 * inside the loop and end in a screen, so the menu comes back, while the end of the input passes
 * through to the outer handler and ends the run.
 */
#include "config/menu.h"

#include "config/cfgfile.h"
#include "config/config_editor.h"
#include "config/initialise.h"
#include "config/maintenance.h"
#include "config/miracle_editor.h"
#include "config/player_editor.h"
#include "config/save_question.h"
#include "config/ui.h"
#include "platform/errors.h"

namespace dv::config {

namespace {

// Reads DV.CFG, creating it with the defaults first when it is missing.
void start_up(Ui& ui, Config& cfg) {
  if (read_config(ui.files(), cfg)) return;
  ui.clear();
  ui.print(kLightMagenta, "Creating Configuration File...");
  {
    // The inner block gives the lock back before the pause below, so that it is not held while the
    // sysop is reading.
    platform::FileLock lock = lock_for_save(ui);
    write_config(ui.files(), default_config());
  }
  ui.line(kYellow, "Done!");
  ui.blank();
  ui.pause(kYellow);
  // Reads back what was just written; if even that fails, the defaults serve from memory.
  if (!read_config(ui.files(), cfg)) cfg = default_config();
}

std::string main_menu(Ui& ui) {
  ui.clear();
  ui.line(kBrightWhite, "Deivarra - CONFIGURATION UTILITY");
  ui.line(kLightGreen, "Written for DV, Version 1.23");
  ui.blank();
  ui.line(kLightMagenta, "If this is your first time running Deivarra,");
  ui.line(kLightMagenta, "you MUST INITIALIZE the game before anything else!");
  ui.blank();
  ui.blank();
  ui.line(kBrightWhite, "   Sysop Configuration Menu");
  ui.line(kLightRed, " " + std::string(28, '\xCD'));
  for (const char* item : {" (1) - Edit DV Configuration", " (2) - Edit the Players Data",
                           " (3) - Edit the Miracle Data", " (4) - Maintain Message Base",
                           " (5) - Initialize/Reset Game", " (Q) - Save Changes and Exit"})
    ui.line(kYellow, item);
  ui.blank();
  return ui.ask(kLightCyan, " Your selection (1-5)");
}

// Runs one main-menu choice; false for a choice that is none of them.
bool dispatch(Ui& ui, game::Random& random, Config& cfg, const std::string& choice) {
  if (choice == "1") {
    // Read again at each visit, so that the editor starts from what the file holds now and not
    // from what `cfg` has held since start-up. A file that has gone missing since then leads to
    // the error screen.
    if (!read_config(ui.files(), cfg)) throw platform::RuntimeError(platform::Error::kFileNotFound, 0);
    edit_config(ui, random, cfg);
  } else if (choice == "2") {
    edit_players(ui);
  } else if (choice == "3") {
    edit_miracles(ui);
  } else if (choice == "4") {
    maintain_messages(ui);
  } else if (choice == "5") {
    initialise_game(ui);
  } else {
    return false;
  }
  return true;
}

void exit_screen(Ui& ui) {
  ui.print(kYellow, "");
  ui.blank();
  ui.line(kYellow, "Thanx for trying DV!");
  ui.line(kLightRed, "Now exiting......");
  ui.print(kWhite, "");
}

}  // namespace

int run(platform::Console& console, game::Random& random, platform::Clock& clock,
        platform::Files& files) {
  Ui ui(console, clock, files);
  try {
    Config cfg;
    // A failed start-up is no reason to stop: the sysop must still reach the menu, where choice 5
    // can write the game's files.
    try {
      start_up(ui, cfg);
    } catch (const platform::LockBusy&) {
      busy_screen(ui);
    } catch (const platform::RuntimeError&) {
      error_screen(ui);
    }
    for (;;) {
      std::string choice = main_menu(ui);
      if (choice == "Q" || choice == "q") break;
      try {
        // An empty answer is also no choice and gets this message.
        if (!dispatch(ui, random, cfg, choice)) {
          ui.blank();
          ui.ask(kLightRed, "         INVALID SELECTION!   Press ENTER to continue: ");
        }
      } catch (const platform::LockBusy&) {
        busy_screen(ui);
      } catch (const platform::RuntimeError&) {
        error_screen(ui);
      }
    }
    exit_screen(ui);
    return 0;
  } catch (const InputEnded&) {
    ui.line(kWhite, "");
    return 1;
  }
}

}  // namespace dv::config
