#include "config/utility.h"

#include <string>

#include "platform/errors.h"

namespace dv::config {

bool ask_to_save(Ui& ui, const std::function<void()>& save,
                 const std::function<void()>& saved) {
  for (;;) {
    ui.blank();
    ui.blank();
    std::string sc = ui.ask(kYellow, "Save changes made (y/N)");
    if (sc.empty() || sc == "N" || sc == "n") return true;
    if (sc == "Y" || sc == "y") {
      try {
        save();
      } catch (const platform::LockBusy&) {
        busy_screen(ui);  // the edits stay in memory, to be saved again
        return false;
      } catch (const platform::RuntimeError&) {
        error_screen(ui);  // the edits stay in memory; the old file is whole
        return false;
      }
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
