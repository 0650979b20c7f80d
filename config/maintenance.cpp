/*
 * Shortens a long message base in one pass. Once the sysop confirms and the file is found, the
 * letters are read into one table, the newest are copied into a second behind a new placeholder,
 * and that table is written back. A base that is too short is reported and left unwritten.
 */
#include "config/maintenance.h"

#include "config/initial_files.h"
#include "config/save_question.h"
#include "game/data/datafiles.h"
#include "game/data/file_names.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::config {

namespace {

constexpr int kAtLeast = 250;
constexpr int kDropped = 200;

bool confirmed(Ui& ui) {
  for (;;) {
    ui.blank();
    std::string a = platform::upper(
        ui.ask(kYellow, "Are you SURE you wish to run message base maintenance (y/N)"));
    // ENTER alone counts as no; an answer other than Y or N asks again.
    if (a.empty() || a == "N") return false;
    if (a == "Y") return true;
  }
}

game::Message placeholder() {
  game::Message m{kPlaceholderFrom, kPlaceholderTo, {}};
  for (int i = 1; i <= 5; ++i) m.LINE[i] = kPlaceholderLine;
  return m;
}

}  // namespace

void maintain_messages(Ui& ui) {
  if (!confirmed(ui)) return;
  ui.line(kYellow, "Checking message base integrity.");
  if (!ui.files().exists(game::kMessagesFile)) throw platform::RuntimeError(platform::Error::kFileNotFound, 0);
  // Held from the read to the rewrite, so that no letter a session appends
  // in between is lost.
  platform::FileLock lock = lock_for_save(ui);
  game::MessageTable old;
  game::load_messages(ui.files(), old);
  const int total = static_cast<int>(old.CHK);
  if (total < kAtLeast) {
    // Released before the pause, so that sessions need not wait while the sysop reads the message.
    lock.release();
    ui.blank();
    ui.line(kLightMagenta, "Not enough messages in message base to run maintenance utility!");
    ui.blank();
    ui.pause(kLightRed);
    return;
  }
  ui.blank();
  ui.print(kGreen, "Renumbering Messages...");
  // Letters past the table's 500 stay as they were, after the kept ones.
  game::MessageTable fresh;
  fresh.slot[1] = placeholder();
  const int kept = total - kDropped;
  // With 250 letters, 50 are kept: old slots 201 to 250 move to slots 2 to 51 and the count
  // becomes 51, the placeholder included.
  for (int k = 1; k <= kept; ++k) fresh.slot[k + 1] = old.slot[k + kDropped];
  fresh.CHK = static_cast<float>(kept + 1);
  fresh.unloaded_tail = old.unloaded_tail;
  ui.line(kLightRed, "Done!");
  ui.print(kCyan, "Writing new message base files...");
  game::save_messages(ui.files(), fresh);
  ui.line(kYellow, "Done!");
  lock.release();
  ui.print(kLightMagenta, "");
  ui.blank();
  ui.line(kLightMagenta, "Message base maintenance complete!");
  ui.blank();
  ui.pause(kLightRed);
}

}  // namespace dv::config
