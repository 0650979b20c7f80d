// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "door/status.h"

namespace dv::door {
void STATUSLINE(Door&) {}
void HOME(Door&) {}
void SCRSAVE(Door& d, platform::SavedScreen& screen, int, int) { screen = d.p.screen.save(); }
void RESTORESCREEN(Door&, const platform::SavedScreen&) {}
void sysop_chat(Door&) {}
void sysop_shell(Door&) {}
void toggle_display(Door&) {}
}  // namespace dv::door
