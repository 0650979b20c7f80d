/*
 * Gives the editors one way to close and save. The question runs the caller's `save`, which takes
 * the lock itself, and turns its failure into a screen and a return to the editor.
 */
#include "config/save_question.h"

#include <string>

#include "game/data/game_lock.h"
#include "platform/errors.h"

namespace dv::config {

void error_screen(Ui& ui) {
  ui.blank();
  ui.blank();
  ui.beep();
  ui.beep();
  ui.line(kBlinkingLightRed, "                         ***<ERROR>***");
  ui.blank();
  ui.line(kLightRed, "You MUST Initialize the door before performing any other functions!");
  ui.line(kLightCyan, "If you've already initialized, be sure you're in the door's directory.");
  ui.line(kYellow, "If you have done both, there is an error with one or more of the game's");
  ui.line(kYellow, "necessary files, and the game must be re-initialized and started over.");
  ui.blank();
  ui.pause(kLightRed);
}

void busy_screen(Ui& ui) {
  ui.blank();
  ui.beep();
  ui.line(kLightRed, "The game files are locked (DV.LCK) by a game session on another node");
  ui.line(kLightRed, "or by another copy of this utility. Nothing was written; try again.");
  ui.blank();
  ui.pause(kLightRed);
}

// The caller owns the returned lock and must keep the object alive until its write is done.
platform::FileLock lock_for_save(Ui& ui) {
  return game::lock_game_files(ui.files(), ui.clock());
}

bool ask_to_save(Ui& ui, const std::function<void()>& save,
                 const std::function<void()>& saved) {
  for (;;) {
    ui.blank();
    ui.blank();
    std::string sc = ui.ask(kYellow, "Save changes made (y/N)");
    // No also ends the editor, and the unsaved edits go with its tables.
    if (sc.empty() || sc == "N" || sc == "n") return true;
    if (sc == "Y" || sc == "y") {
      // Caught here and not left to the main menu, because unwinding that far would destroy the
      // editor's tables and the edits in them.
      try {
        save();
      } catch (const platform::LockBusy&) {
        busy_screen(ui);  // the edits stay in memory, to be saved again
        return false;
      } catch (const platform::RuntimeError&) {
        error_screen(ui);  // the edits stay in memory; the old file is whole
        return false;
      }
      // Outside the try, so it runs after a save that succeeded.
      saved();
      ui.pause(kLightRed);
      return true;
    }
    ui.print(kLightRed, "");
    ui.blank();
    ui.line(kLightRed, "Invalid Selection!");
  }
}

}  // namespace dv::config
