/*
 * Asks the sysop to confirm, then replaces the game's data files one kind at a time with the texts
 * that initial_files.h declares. Nothing is locked or written until the answer is yes. One lock
 * covers all the writes and is released before the closing messages. Exceptions are not caught
 * here, so a busy lock or a failed write ends the function and reaches its caller.
 */
#include "config/initialise.h"

#include "config/initial_files.h"
#include "config/save_question.h"
#include "game/data/file_names.h"
#include "platform/files.h"

namespace dv::config {

namespace {

// The warning; true when the sysop answers yes.
bool confirmed(Ui& ui) {
  for (;;) {
    ui.clear();
    // Printing an empty text sets the colour that the following blank and beep calls use.
    ui.print(kBlinkingLightRed, "");
    ui.blank();
    ui.beep();
    ui.beep();
    ui.line(kBlinkingLightRed, "                     ***<WARNING!>***");
    ui.print(kYellow, "");
    ui.blank();
    ui.line(kYellow, "Initializing DV will erase all user accounts for the game,");
    ui.line(kYellow, "and begin a totally new game.   Be absolutely sure this is");
    ui.line(kYellow, "exactly what you want to do.  (First time users ignore...)");
    ui.blank();
    std::string a = ui.ask(kLightCyan, "Are you sure you wish to continue (y/N)");
    // ENTER alone counts as no; Y or y goes ahead, and anything else asks again.
    if (a.empty() || a == "N" || a == "n") return false;
    if (a == "Y" || a == "y") return true;
    ui.blank();
    ui.line(kLightRed, "Invalid response!");
    ui.pause(kLightRed);
  }
}

}  // namespace

void initialise_game(Ui& ui) {
  if (!confirmed(ui)) return;
  ui.blank();
  ui.blank();
  ui.line(kBrightWhite, "Creating all necessary files. DO NOT INTERRUPT!");
  platform::FileLock lock = lock_for_save(ui);
  ui.print(kCyan, "Creating Message Base Files...");
  ui.files().replace(game::kMessagesFile, initial_messages());
  ui.line(kYellow, "Done!");
  ui.print(kRed, "Creating Miracle Database Files...");
  ui.files().replace(game::kMiraclesFile, initial_miracles());
  ui.line(kYellow, "Done!");
  ui.print(kMagenta, "Creating Miracle Description Files...");
  for (int n = 1; n <= 25; ++n)
    ui.files().replace(game::miracle_story_file(n), miracle_story(n));
  ui.line(kYellow, "Done!");
  ui.print(kBrown, "Creating User Database File...");
  ui.files().replace(game::kPlayersFile, initial_players());
  ui.line(kYellow, "Done!");
  // Released before the closing prompt, so that sessions need not wait for the sysop's key.
  lock.release();
  ui.print(kLightMagenta, "");
  ui.blank();
  ui.line(kLightMagenta, "All files installed!");
  ui.print(kLightCyan, "");
  ui.blank();
  ui.line(kYellow, "Be sure to edit the DV configuration to suit your system!");
  ui.blank();
  ui.blank();
  ui.pause(kLightRed);
}

}  // namespace dv::config
