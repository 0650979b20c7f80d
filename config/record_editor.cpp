/*
 * Pages through records held by the caller, offering each command to `edit` before its own, so a
 * field key of 1, 2, 3 or Q would hide the loop's command.
 */
#include "config/record_editor.h"

namespace dv::config {

void run_record_editor(Ui& ui, const RecordEditor& e) {
  int s = 1;
  for (;;) {
    std::string cmd = e.screen(s);
    if (cmd.empty() || e.edit(cmd, s)) continue;
    if (cmd == "1") {
      double n = e.ask_number();
      // An out-of-range or fractional number leaves the same record showing.
      if (whole_in_range(n, 1, e.count)) s = static_cast<int>(n);
    } else if (cmd == "2") {
      if (s < e.count) ++s;
    } else if (cmd == "3") {
      if (s > 1) --s;
    } else if (cmd == "Q") {
      if (e.save()) return;
    } else {
      ui.line(kLightRed, "INVALID COMMAND!");
      ui.pause(kLightRed);
    }
  }
}

}  // namespace dv::config
