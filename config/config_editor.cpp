#include "config/config_editor.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "config/save_question.h"
#include "dropfile/formats.h"
#include "platform/basic.h"

namespace dv::config {

namespace {

// The formats in the order of the list, by their answers.
std::vector<const dropfile::DropFormat*> listed_formats() {
  // Holds pointers to the entries of drop_formats(), not copies, so that table must outlive the
  // list.
  std::vector<const dropfile::DropFormat*> listed;
  for (const dropfile::DropFormat& f : dropfile::drop_formats()) listed.push_back(&f);
  std::sort(listed.begin(), listed.end(),
            [](auto* a, auto* b) { return a->menu_answer < b->menu_answer; });
  return listed;
}

// The format an answer chooses: its number exactly as the list shows it.
const dropfile::DropFormat* chosen_format(const std::string& answer) {
  // Compares text, not numbers, so "01" does not choose format 1.
  for (const dropfile::DropFormat& f : dropfile::drop_formats())
    if (answer == std::to_string(f.menu_answer)) return &f;
  return nullptr;
}

// The words of DV.CFG line 7 the door knows. Line 5 and 6 come before it
// (GTUSER.BBS's port and node, empty otherwise).
struct LineWord {
  const char* word;
  const char* also;  // another spelling the door takes for it, or ""
  const char* meaning;
};

// The order gives the numbers shown by line_settings(), which also uses them to index this table.
// It reads a single digit, so a tenth word could not be chosen.
constexpr LineWord kLineWords[] = {
    {"UTF8", "UTF-8", "the callers' terminals take UTF-8, not CP437"},
    {"NEGOTIATE", "", "on telnet, the door offers its own options"},
    {"RAW", "", "a socket carries plain bytes, not telnet"},
    {"TELNET", "", "telnet also on a line that is not a socket"},
    {"HEADLESS", "", "no local screen: the door shows nothing here"},
};
constexpr size_t kLineSettings = 2;  // the index of line 7 in Config::more

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool is_word(const std::string& typed, const LineWord& w) {
  const std::string up = platform::upper(typed);
  // The typed word is compared in capitals, so the table's spellings must be in capitals too. The
  // test of *w.also skips words without a second spelling.
  return up == w.word || (*w.also && up == w.also);
}

bool has_word(const std::string& line7, const LineWord& w) {
  for (const std::string& typed : words_of(line7))
    if (is_word(typed, w)) return true;
  return false;
}

// Switches `w` on (added at the end) or off (every spelling of it taken
// out); the other words, unknown ones too, stay in their order.
void switch_word(std::string& line7, const LineWord& w) {
  // Decided once for the whole line, before it is rebuilt. Switching UTF8 on "utf-8 RAW" leaves
  // "RAW"; switching it again gives "RAW UTF8".
  const bool on = has_word(line7, w);
  std::string out;
  for (const std::string& typed : words_of(line7))
    if (!on || !is_word(typed, w)) out += (out.empty() ? "" : " ") + typed;
  if (!on) out += (out.empty() ? "" : " ") + std::string(w.word);
  line7 = out;
}

const std::string& line_settings_of(const Config& cfg) {
  static const std::string none;
  return cfg.more.size() > kLineSettings ? cfg.more[kLineSettings] : none;
}

void invalid_selection(Ui& ui) {
  ui.print(kLightRed, "");
  ui.blank();
  ui.line(kLightRed, "Invalid selection!");
  ui.pause(kLightRed);
}

std::string editor_screen(Ui& ui, const Config& cfg) {
  ui.clear();
  ui.print(kLightMagenta, "");
  ui.blank();
  ui.line(kLightMagenta, "Configuration file opened successfully...");
  ui.blank();
  ui.blank();
  ui.line(kBrightWhite, "  Configuration File Editor");
  ui.line(kLightRed, " " + std::string(28, '\xCD'));
  const std::pair<const char*, const std::string*> rows[] = {
      {" (1) - Drop File Path & Name: ", &cfg.PATHNAME},
      {" (2) - Bulletin Board System: ", &cfg.BBSNAME},
      {" (3) - BBS Sysops First Name: ", &cfg.SYSOPFIRST},
      {" (4) - BBS Sysop's Last Name: ", &cfg.SYSOPLAST}};
  for (const auto& [label, value] : rows) {
    ui.print(kYellow, label);
    ui.line(kLightCyan, *value);
  }
  ui.print(kYellow, " (5) - Line & Screen Options: ");
  ui.line(kLightCyan, line_settings_of(cfg));
  ui.line(kYellow, " (Q) - Quit to the Main Menu!");
  ui.blank();
  return ui.ask(kLightCyan, " Your selection (1-4,Q)");
}

// The DORINFO node dialogue: the file name with the node digit, or nothing
// when the sysop leaves it.
std::optional<std::string> dorinfo_name(Ui& ui) {
  // Goes round again after a bad digit or an N to the confirmation. An answer that is neither yes
  // nor no leaves with nothing, and drop_file_choice() then keeps the old path.
  for (;;) {
    ui.blank();
    ui.blank();
    ui.line(kLightMagenta, "The 'x' in DORINFOx.DEF usually refers to the node number");
    ui.line(kLightMagenta, "that the drop file originated from.");
    ui.blank();
    ui.line(kYellow, "You must tell DV which file to look for.");
    ui.line(kYellow, "Valid numbers are 1 through 9.  (DEFAULT = 1)");
    ui.blank();
    std::string node = ui.ask(kLightCyan, "Which one (ENTER = 1)");
    if (node.empty()) node = "1";
    // The length is tested first, so "10" is refused and not read as node 1.
    if (node.size() != 1 || node[0] < '1' || node[0] > '9') {
      ui.blank();
      ui.line(kLightRed, "Invalid selection!");
      ui.pause(kLightRed);
      continue;
    }
    std::string name = "DORINFO" + node + ".DEF";
    ui.blank();
    ui.line(kYellow, "Your system uses " + name);
    ui.blank();
    std::string ok = ui.ask(kLightCyan, "Is this correct (Y/n)");
    if (ok.empty() || ok == "Y" || ok == "y") return name;
    if (ok == "N" || ok == "n") continue;
    return std::nullopt;
  }
}

// A GT Power installation also needs the serial port and node numbers
// (lines 5 and 6); an empty answer keeps the number already there, else 1.
void gtuser_numbers(Ui& ui, Config& cfg) {
  cfg.more.resize(std::max<size_t>(cfg.more.size(), 2));
  const std::pair<const char*, size_t> asks[] = {
      {"Serial port number for GTUSER.BBS (ENTER keeps ", 0},
      {"Node number for GTUSER.BBS (ENTER keeps ", 1}};
  ui.blank();
  for (const auto& [prompt, i] : asks) {
    std::string& value = cfg.more[i];
    int old = static_cast<int>(number_of(value));
    // An empty line, zero or a negative number gives the default of 1, which the prompt then
    // offers.
    if (old < 1) old = 1;
    std::string answer = ui.ask(kLightCyan, prompt + std::to_string(old) + ")");
    double n = number_of(answer);
    // With 2 stored, the answer "3" stores 3, while ENTER or "40000" keeps 2. The value is written
    // back even when kept, so an empty line becomes "1".
    value = std::to_string(
        answer.empty() || !whole_in_range(n, 1, 32767) ? old : static_cast<int>(n));
  }
}

void path_entry(Ui& ui, Config& cfg, const dropfile::DropFormat& format,
                const std::string& name) {
  ui.blank();
  ui.blank();
  ui.line(kYellow, "Enter the path to " + name + ".");
  ui.line(kYellow, "Be sure to INCLUDE the trailing backslash. (Example: C:\\BBS\\).");
  ui.blank();
  std::string path = platform::upper(ui.ask(kLightCyan, "The path to your " + name + " file"));
  ui.print(kYellow, "");
  ui.blank();
  ui.blank();
  ui.line(kYellow, "Your path is: " + path + name + ".");
  ui.blank();
  std::string ok = ui.ask(kLightCyan, "Is this correct (Y/n)");
  // Leaves before the Config is touched, so a refused path also skips the port and node questions.
  if (!(ok.empty() || ok == "Y" || ok == "y")) return;
  cfg.PATHNAME = path + name;
  if (format.port_from_configuration) gtuser_numbers(ui, cfg);
}

void drop_file_choice(Ui& ui, game::Random& random, Config& cfg) {
  ui.clear();
  ui.blank();
  ui.blank();
  ui.line(kLightCyan, " DV will recognize the following BBS drop files.");
  ui.line(kLightMagenta, " Please enter the number of the one you wish to use.");
  ui.blank();
  ui.blank();
  for (const dropfile::DropFormat* f : listed_formats())
    ui.line(random.draw(14, 2), dropfile::menu_line(*f));
  ui.blank();
  std::string answer = ui.ask(kLightCyan, "Which file does your BBS support (ENTER aborts)");
  if (answer.empty()) return;
  const dropfile::DropFormat* chosen = chosen_format(answer);
  if (!chosen) {
    invalid_selection(ui);
    return;
  }
  std::string name = chosen->name;
  // For these formats the table's name is only a pattern; the real one, with its digit, comes from
  // dorinfo_name().
  if (chosen->node_in_name) {
    std::optional<std::string> dorinfo = dorinfo_name(ui);
    if (!dorinfo) return;
    name = *dorinfo;
  }
  path_entry(ui, cfg, *chosen, name);
}

// Line 7's words, each switched on or off by its number until the sysop
// returns with an empty answer.
void line_settings(Ui& ui, Config& cfg) {
  for (;;) {
    // Fetched anew on each turn, because the resize below can move the strings and leave an
    // earlier reference dangling.
    const std::string& line7 = line_settings_of(cfg);
    ui.clear();
    ui.blank();
    ui.blank();
    ui.line(kLightCyan,
            " DV.CFG line 7 holds these settings of the caller's line and your screen.");
    ui.line(kLightMagenta, " Please enter the number of the one you wish to switch on or off.");
    ui.blank();
    ui.blank();
    for (size_t i = 0; i < std::size(kLineWords); ++i) {
      const LineWord& w = kLineWords[i];
      std::string label = " (" + std::to_string(i + 1) + ") " + w.word;
      // Pads the label to 16 columns. The longest, " (2) NEGOTIATE", has 14 characters and gets
      // two blanks. A word of more than 11 letters would make the unsigned subtraction wrap round
      // to a huge count.
      ui.print(kYellow, label + std::string(16 - label.size(), ' '));
      ui.print(kLightCyan, has_word(line7, w) ? "ON " : "OFF");
      ui.line(kYellow, std::string("  --->  ") + w.meaning);
    }
    ui.blank();
    ui.line(kLightMagenta,
            " Leave UTF8 off when your BBS itself turns CP437 into UTF-8 for its callers.");
    ui.blank();
    std::string answer = ui.ask(kLightCyan, "Which one do you wish to switch (ENTER returns)");
    if (answer.empty()) return;
    // "3" gives 3, and an answer of any other length gives 0. A character below '0' gives a
    // negative difference that becomes a huge size_t, which the upper limit below refuses.
    const size_t n = answer.size() == 1 ? static_cast<size_t>(answer[0] - '0') : 0;
    if (n < 1 || n > std::size(kLineWords)) {
      invalid_selection(ui);
      continue;
    }
    cfg.more.resize(std::max(cfg.more.size(), kLineSettings + 1));
    switch_word(cfg.more[kLineSettings], kLineWords[n - 1]);
  }
}

// The pointer to a member tells name_dialogue() which field of the Config to change, so one
// dialogue serves all three names.
struct NameItem {
  const char* request;
  const char* prompt;
  std::string Config::*value;
};

// Must stay in the order of screen choices 2, 3 and 4, since edit_config() turns the answer into
// an index here.
constexpr NameItem kNames[] = {
    {"Enter your BBS name as you want it to appear in the door.",
     "Your BBS name (ENTER to keep as old)", &Config::BBSNAME},
    {"Enter the Sysop's FIRST NAME as you want it to appear in the door.",
     "Sysop's FIRST name (ENTER to keep as old)", &Config::SYSOPFIRST},
    {"Enter the Sysop's LAST NAME as you want it to appear in the door.",
     "Sysop's LAST name (ENTER to keep as old)", &Config::SYSOPLAST},
};

// Only a capital "Y" (or an empty answer) stores the name.
void name_dialogue(Ui& ui, Config& cfg, const NameItem& item) {
  for (;;) {
    ui.print(kYellow, "");
    ui.blank();
    ui.line(kYellow, item.request);
    ui.print(kLightCyan, "");
    ui.blank();
    std::string name = ui.ask(kLightCyan, item.prompt);
    // ENTER brings back the old name, which still goes through the confirmation.
    if (name.empty()) name = cfg.*item.value;
    ui.blank();
    ui.print(kYellow, "Is '");
    ui.print(kLightMagenta, name);
    std::string ok = ui.ask(kYellow, " correct (Y/n)");
    if (ok.empty() || ok == "Y") {
      cfg.*item.value = name;
      return;
    }
    // N asks for the name again; other answers, a small "y" among them, leave the old name in
    // place.
    if (ok != "N" && ok != "n") return;
  }
}

void save_question(Ui& ui, const Config& cfg) {
  for (;;) {
    ui.print(kLightMagenta, "");
    ui.blank();
    ui.line(kLightMagenta, "All changes to the configuration file must");
    ui.line(kLightMagenta, "be saved before returning to the main menu.");
    ui.blank();
    std::string ok = ui.ask(kLightCyan, "Save changes made (Y/n)");
    if (ok.empty() || ok == "Y" || ok == "y") {
      try {
        // The lock is held until the return, so the write is finished before another program can
        // take it.
        platform::FileLock lock = lock_for_save(ui);
        write_config(ui.files(), cfg);
        return;
      } catch (const platform::LockBusy&) {
        busy_screen(ui);  // the changes stay in memory, to be saved again
        continue;
      }
    }
    // Leaves DV.CFG as it is, but the caller's Config keeps its changes. An answer that is neither
    // yes nor no repeats the question.
    if (ok == "N" || ok == "n") return;
  }
}

}  // namespace

// The loop ends only through Q, and so always by way of save_question().
void edit_config(Ui& ui, game::Random& random, Config& cfg) {
  for (;;) {
    std::string s = editor_screen(ui, cfg);
    if (s == "Q" || s == "q") {
      save_question(ui, cfg);
      return;
    }
    // The answer "2" becomes index 0 of kNames and "4" index 2. Whatever matches neither these nor
    // "5", including "1" and an empty answer, goes to the drop file list.
    if (s == "2" || s == "3" || s == "4")
      name_dialogue(ui, cfg, kNames[s[0] - '2']);
    else if (s == "5")
      line_settings(ui, cfg);
    else
      drop_file_choice(ui, random, cfg);
  }
}

}  // namespace dv::config
