// The loop the player and miracle editors share: one record on the screen at
// a time, its fields edited by their keys, 1 to choose a record by number, 2
// and 3 for the next and the previous, Q for the save question.
#pragma once

#include <functional>
#include <string>

#include "config/ui.h"

namespace dv::config {

struct RecordEditor {
  int count = 0;  // the records are 1 to count
  // Shows record `slot` and returns the command typed.
  std::function<std::string(int slot)> screen;
  // Edits the field of record `slot` that `command` names; false when it
  // names none.
  std::function<bool(const std::string& command, int slot)> edit;
  // Asks for a record's number (choice 1) and returns the answer's value.
  std::function<double()> ask_number;
  // The save question; true when the sysop is done with the editor.
  std::function<bool()> save;
};

// Runs `editor` from record 1 until its save question lets it go. An unknown
// command shows "INVALID COMMAND!" and waits for a key.
void run_record_editor(Ui& ui, const RecordEditor& editor);

}  // namespace dv::config
