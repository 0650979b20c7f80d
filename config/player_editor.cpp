/*
 * Edits the players in a copy of the table and merges the changes into the file at the end. Two
 * tables live through the visit: one as loaded, never changed, and one that takes the edits. A
 * typed answer is checked against the edited table, then stored there by the kind of its field. On
 * saving, the file is read afresh under the lock and the difference between the two tables is
 * applied to it, so the sysop's long stay in the editor does not undo what sessions wrote
 * meanwhile.
 */
#include "config/player_editor.h"

#include <memory>
#include <optional>

#include "config/record_editor.h"
#include "config/save_question.h"
#include "game/data/datafiles.h"
#include "game/data/file_names.h"
#include "game/data/merge.h"
#include "game/data/numtext.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::config {

namespace {

using game::God;
using game::PlayerTable;

// Chooses how a field is shown, checked and stored. Followers have a kind of their own because
// they pass through the integer functions, unlike the other numbers, which are read and shown as
// singles.
enum class Kind { kText, kUpperText, kFollowers, kNumber };

// One editable field: its key, label, prompt and how an answer is stored.
struct Field {
  char key;
  const char* label;
  const char* prompt;
  Kind kind;
  // The two text kinds set `text`, kNumber sets `number` and kFollowers leaves both null. Check
  // `kind` before following either pointer, since going through a null one is undefined behaviour.
  std::string God::*text = nullptr;
  float God::*number = nullptr;
};

// The entries must run from A to L without gaps, since a command's letter is turned straight into
// an index. A new field also needs the upper limit in edit_players raised.
const Field kFields[] = {
    {'A', "(A) - Character Name....... ", "Enter New God Name (Case Sensitive, ENTER aborts)",
     Kind::kText, &God::UNAME},
    {'B', "(B) - Player's Real Name... ", "Enter New User Name (ENTER aborts)", Kind::kUpperText,
     &God::GNAME},
    {'C', "(C) - Number of Followers.. ", "Enter Number of Followers (ENTER aborts)",
     Kind::kFollowers},
    {'D', "(D) - Best Miracle Number.. ", "New Best Miracle Number (1-25, ENTER aborts)",
     Kind::kNumber, nullptr, &God::MIRACLE},
    {'E', "(E) - Amount of Energy..... ", "New Amount of Energy (ENTER aborts)", Kind::kNumber,
     nullptr, &God::ENERGY},
    {'F', "(F) - Respect from Others.. ", "New Amount of Respect (ENTER aborts)", Kind::kNumber,
     nullptr, &God::RESPECT},
    {'G', "(G) - God's Sworn Enemy.... ", "God's New Enemy (Case Sensitive, ENTER aborts)",
     Kind::kText, &God::ENEMY},
    {'H', "(H) - God's Sworn Ally..... ", "God's New Ally (Case Sensitive, ENTER aborts)",
     Kind::kText, &God::ALLY},
    {'I', "(I) - Name of Followers.... ", "New Religion Name (Case Sensitive, ENTER aborts)",
     Kind::kText, &God::FGOD},
    {'J', "(J) - God's Power Level.... ", "God's New Power Level (ENTER aborts)", Kind::kNumber,
     nullptr, &God::FPOWER},
    {'K', "(K) - God's Defense Level.. ", "God's New Defense Level (ENTER aborts)",
     Kind::kNumber, nullptr, &God::FDEFENSE},
    {'L', "(L) - Intelligence Level... ", "God's New Intelligence Level (ENTER aborts)",
     Kind::kNumber, nullptr, &God::FIQ},
};

std::string printed(float v) { return game::single_text(v) + " "; }

std::string shown_value(const God& g, const Field& f) {
  switch (f.kind) {
    case Kind::kText:
    case Kind::kUpperText:
      return g.*f.text;
    case Kind::kFollowers:
      return game::integer_text(g.FOLLOWER) + " ";
    case Kind::kNumber:
      return printed(g.*f.number);
  }
  return "";
}

// True when a god other than slot `self` already has `name` in `member`
// (letter case ignored).
bool taken(const PlayerTable& t, int count, int self, std::string God::*member,
           const std::string& name) {
  // Skipping the god's own slot lets the sysop change just the letter case of a name, such as Zor
  // to ZOR, without a clash with itself.
  for (int i = 1; i <= count; ++i)
    if (i != self && platform::upper(t.slot[i].*member) == platform::upper(name)) return true;
  return false;
}

// Why an answer may not be stored in field `f` of slot `s`, or nothing.
std::optional<std::string> refusal(const PlayerTable& t, int count, int s, const Field& f,
                                   const std::string& answer) {
  // An enemy or ally longer than a god's name could never match a god.
  if (f.kind == Kind::kText && answer.size() > static_cast<size_t>(game::kNameMax))
    return "A name may hold at most 30 characters.";
  // These two names must stay unique among the gods. Fields without a text member have a null
  // pointer here, which equals neither, so they pass by.
  if (f.text == &God::UNAME || f.text == &God::FGOD) {
    if (taken(t, count, s, f.text, answer))
      return f.text == &God::UNAME ? "Another god already has that name."
                                   : "Another god's followers already have that name.";
  }
  // -1 is let through as the mark of a killed god, while -2 is refused.
  if (f.kind == Kind::kFollowers && game::read_integer(answer) < -1)
    return "Followers may not be below 0, except -1 for a killed god.";
  // Text without a leading number counts as 0 and is refused, as is 7.5 for not being whole; 1 and
  // 25 are both accepted.
  if (f.number == &God::MIRACLE && !whole_in_range(number_of(answer), 1, 25))
    return "The best miracle must be a whole number from 1 to 25.";
  return std::nullopt;
}

// Does no checking of its own, so refusal() has to be asked first.
void store(God& g, const Field& f, const std::string& answer) {
  switch (f.kind) {
    case Kind::kText:
      g.*f.text = answer;
      break;
    case Kind::kUpperText:
      g.*f.text = platform::upper(answer);
      break;
    case Kind::kFollowers:
      g.FOLLOWER = game::read_integer(answer);
      break;
    case Kind::kNumber:
      g.*f.number = game::read_single(answer);
      break;
  }
}

std::string editor_screen(Ui& ui, const PlayerTable& t, int s, int count) {
  ui.clear();
  ui.print(kYellow, "DV User Editor - User Number: ");
  ui.line(kLightCyan, game::integer_text(s) + " of " + game::integer_text(count));
  const God& g = t.slot[s];
  for (const Field& f : kFields) ui.line(kGreen, f.label + shown_value(g, f));
  // Shown without a key, so no command of this editor changes it.
  ui.line(kGreen, "    - Unusual Conditions... " + g.CONDITION);
  ui.print(kLightCyan, "");
  ui.blank();
  ui.line(kLightCyan, "(1) - Select Active User");
  ui.line(kLightCyan, "(2) - Next User in Database");
  ui.line(kLightCyan, "(3) - Previous User in Database");
  ui.line(kLightCyan, "(Q) - Quit Editing Users");
  ui.print(kYellow, "");
  ui.blank();
  return platform::upper(ui.ask(kYellow, "Which would you like to do"));
}

void edit_field(Ui& ui, PlayerTable& t, int s, int count, const Field& f) {
  std::string answer = ui.ask(kYellow, f.prompt);
  // ENTER leaves the field as it was. As ask() strips surrounding blanks, a line of spaces does
  // the same, and a text field cannot be emptied here.
  if (answer.empty()) return;
  if (std::optional<std::string> why = refusal(t, count, s, f, answer)) {
    ui.line(kLightRed, "REFUSED! " + *why);
    ui.pause(kLightRed);
    return;
  }
  store(t.slot[s], f, answer);
}

// Writes the sysop's edits into USERS.DAT as it is now: the fields he changed
// replace those of the same gods, and gods the game's sessions changed or
// enrolled while the editor was open keep the rest of their progress.
void save_edits(Ui& ui, const PlayerTable& loaded, const PlayerTable& edited) {
  // Held from the fresh read to the write, so that no session can save in between and have its
  // progress overwritten.
  platform::FileLock lock = lock_for_save(ui);
  auto now = std::make_unique<PlayerTable>();
  // Without a file to read, the table as loaded stands in for it, and the edits are merged into
  // that.
  if (ui.files().exists(game::kPlayersFile)) {
    game::load_players(ui.files(), *now);
  } else {
    *now = loaded;
  }
  // `loaded` shows which fields the sysop touched. If energy was 100 at loading and a session has
  // since made it 120, an untouched field stays at 120, while an edit to 150 gives 150.
  game::merge_players(loaded, edited, *now, game::Counts::kSet);
  game::save_players(ui.files(), *now, game::NumberStyle::kPrinted);
}

// The save question; true when the sysop is done with the editor.
bool save_question(Ui& ui, const PlayerTable& loaded, const PlayerTable& t) {
  return ask_to_save(
      ui, [&] { save_edits(ui, loaded, t); },
      [&] {
        ui.blank();
        ui.line(kLightCyan, "User Database Re-Written.");
      });
}

}  // namespace

void edit_players(Ui& ui) {
  if (!ui.files().exists(game::kPlayersFile)) throw platform::RuntimeError(platform::Error::kFileNotFound, 0);
  auto loaded = std::make_unique<PlayerTable>();
  game::load_players(ui.files(), *loaded);
  // Edits go to a copy, because the merge needs the original values for comparison. The editor
  // closes after a successful save, so `loaded` need not be refreshed.
  auto edited = std::make_unique<PlayerTable>(*loaded);
  PlayerTable& t = *edited;
  // Fixed for the whole visit: gods enrolled later are not paged through, though a save keeps
  // them.
  const int count = static_cast<int>(t.USERS);
  run_record_editor(
      ui, {.count = count,
           .screen = [&](int s) { return editor_screen(ui, t, s, count); },
           .edit =
               [&](const std::string& cmd, int s) {
                 // A longer command such as AB is no field key and goes back to the loop. For a
                 // single letter the distance from A is the index, so C gives 2, the followers.
                 if (cmd.size() != 1 || cmd[0] < 'A' || cmd[0] > 'L') return false;
                 edit_field(ui, t, s, count, kFields[cmd[0] - 'A']);
                 return true;
               },
           .ask_number =
               [&] {
                 ui.print(kYellow,
                          "Enter User Number from 1 to " + game::integer_text(count) + " ");
                 // The question is already on the screen, so the empty prompt adds just the "? "
                 // after it.
                 return number_of(ui.ask(kYellow, ""));
               },
           .save = [&] { return save_question(ui, *loaded, t); }});
}

}  // namespace dv::config
