/*
 * Edits the miracle table in memory and writes it as a whole when the sysop agrees. The table is
 * loaded once and lent by reference to the callbacks of the shared record loop: one draws a
 * miracle and reads a command, one changes a field, one asks for a number and one saves. Nothing
 * reaches the disk before the save question is answered with yes, so leaving with no drops the
 * edits.
 */
#include "config/miracle_editor.h"

#include "config/record_editor.h"
#include "config/save_question.h"
#include "game/data/datafiles.h"
#include "game/data/numtext.h"
#include "platform/basic.h"
#include "platform/errors.h"

namespace dv::config {

namespace {

using game::Miracle;

// Ties a command key to the numeric member it edits, so that the screen and the edit step work
// from the same table.
struct Number {
  char key;
  const char* label;
  const char* prompt;
  float Miracle::*value;
};

// The entries must stay in key order without gaps from B to D, because the edit step finds them by
// position.
constexpr Number kNumbers[] = {
    {'B', "(B) - Miracle Power......... ", "New Amount of Power for Miracle (ENTER aborts)",
     &Miracle::MPOWER},
    {'C', "(C) - Miracle Defense....... ", "New Amount of Defense for Miracle (ENTER aborts)",
     &Miracle::MDEFENSE},
    {'D', "(D) - Miracle Efficiency.... ",
     "New Amount of Efficiency for Miracle (ENTER aborts)", &Miracle::MEFFICIENCY},
};

std::string editor_screen(Ui& ui, const game::MiracleTable& t, int s) {
  ui.clear();
  ui.print(kYellow, "");
  ui.blank();
  ui.line(kYellow, "DV Miracle Editor - Miracle " + game::integer_text(s) + " of 25.");
  const Miracle& m = t.slot[s];
  ui.line(kGreen, "(A) - Miracle Name.......... " + m.MNAME);
  for (const Number& n : kNumbers) ui.line(kGreen, n.label + game::single_text(m.*n.value) + " ");
  ui.print(kLightCyan, "");
  ui.blank();
  ui.line(kLightCyan, "(1) - Select Miracle By Number");
  ui.line(kLightCyan, "(2) - Select Next Miracle");
  ui.line(kLightCyan, "(3) - Select Previous Miracle");
  ui.line(kLightCyan, "(Q) - Quit the Miracle Editor");
  ui.print(kYellow, "");
  ui.blank();
  return platform::upper(ui.ask(kYellow, "Which would you like to do"));
}

// The save question; true when the sysop is done with the editor.
bool save_question(Ui& ui, const game::MiracleTable& t) {
  return ask_to_save(
      ui,
      [&] {
        // Taken after the sysop has answered yes and given back when this callback ends, before
        // the success message and its pause.
        platform::FileLock lock = lock_for_save(ui);
        game::save_miracles(ui.files(), t, game::NumberStyle::kPrinted);
      },
      [&] {
        ui.print(kYellow, "");
        ui.blank();
        ui.line(kYellow, "Miracle Database Re-Written.");
      });
}

}  // namespace

void edit_miracles(Ui& ui) {
  game::MiracleTable t;
  game::load_miracles(ui.files(), t);
  run_record_editor(
      ui, {.count = game::kMiracles,
           .screen = [&](int s) { return editor_screen(ui, t, s); },
           .edit =
               [&](const std::string& cmd, int s) {
                 if (cmd == "A") {
                   std::string name =
                       ui.ask(kYellow, "Miracle Name (Case Sensitive, ENTER aborts)");
                   // ENTER alone keeps the old name, so a name cannot be made empty here.
                   if (!name.empty()) t.slot[s].MNAME = name;
                 } else if (cmd.size() == 1 && cmd[0] >= 'B' && cmd[0] <= 'D') {
                   // The letter's distance from B is the index: D gives 2, the entry for
                   // MEFFICIENCY. The screen has already put the command in upper case, so a typed
                   // d works too.
                   const Number& n = kNumbers[cmd[0] - 'B'];
                   std::string answer = ui.ask(kYellow, n.prompt);
                   if (!answer.empty()) t.slot[s].*n.value = game::read_single(answer);
                 } else {
                   // Hands the command back to the loop, which then tries it as 1, 2, 3 or Q.
                   return false;
                 }
                 return true;
               },
           .ask_number =
               [&] { return number_of(ui.ask(kYellow, "Enter Miracle Number (From 1 to 25)")); },
           .save = [&] { return save_question(ui, t); }});
}

}  // namespace dv::config
