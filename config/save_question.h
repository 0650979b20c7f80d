// How the utility's functions save: the game directory's lock, the editors'
// closing question, and the screens of a save that failed.
#pragma once

#include <functional>

#include "config/ui.h"
#include "platform/file_lock.h"

namespace dv::config {

// Takes the game directory's lock for a save; throws platform::LockBusy when
// it stays taken.
platform::FileLock lock_for_save(Ui& ui);
// An editor's closing question, "Save changes made (y/N)", asked until it is
// answered. On yes runs `save`; a lock that stays taken or a failed write
// shows its screen and keeps the edits in memory (false: back to the editor).
// After a save `saved` shows its message, then the continue prompt. Returns
// true when the sysop is done with the editor.
bool ask_to_save(Ui& ui, const std::function<void()>& save, const std::function<void()>& saved);

// The screen shown when a function fails with a run-time error.
void error_screen(Ui& ui);
// The screen shown when the game directory's lock stayed taken by a session
// or another copy of the utility: nothing was written.
void busy_screen(Ui& ui);

}  // namespace dv::config
