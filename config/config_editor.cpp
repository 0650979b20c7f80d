#include "config/config_editor.h"

#include <array>
#include <optional>

#include "config/save_question.h"
#include "platform/basic.h"

namespace dv::config {

namespace {

struct DropFile {
  const char* line;
  const char* name;  // "" for the DORINFO file, whose name holds the node digit
};

constexpr std::array<DropFile, 10> kDropFiles = {{
    {" (0) CALLINFO.BBS  --->  WildCat! systems prior to 3.0", "CALLINFO.BBS"},
    {" (1) CHAIN.TXT     --->  WWIV systems", "CHAIN.TXT"},
    {" (2) DOOR.SYS      --->  All systems supporting DOOR.SYS", "DOOR.SYS"},
    {" (3) DORINFOx.DEF  --->  QBBS, RBBS, & RA (prior to 2.00)", ""},
    {" (4) GTUSER.BBS    --->  GT Power systems", "GTUSER.BBS"},
    {" (5) PCBOARD.SYS   --->  PCBoard systems using PCBOARD.SYS", "PCBOARD.SYS"},
    {" (6) SFDOORS.DAT   --->  SpitFire systems", "SFDOORS.DAT"},
    {" (7) TRIBBS.SYS    --->  TriBBS systems", "TRIBBS.SYS"},
    {" (8) USERINFO.DAT  --->  WildCat! 3.x+ systems", "USERINFO.DAT"},
    {" (9) USERS.SYS     --->  PCBoard systems using USERS.SYS", "USERS.SYS"},
}};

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
  ui.line(kYellow, " (Q) - Quit to the Main Menu!");
  ui.blank();
  return ui.ask(kLightCyan, " Your selection (1-4,Q)");
}

// The DORINFO node dialogue: the file name with the node digit, or nothing
// when the sysop leaves it.
std::optional<std::string> dorinfo_name(Ui& ui) {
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
    if (old < 1) old = 1;
    std::string answer = ui.ask(kLightCyan, prompt + std::to_string(old) + ")");
    double n = number_of(answer);
    value = std::to_string(answer.empty() || !whole_in_range(n, 1, 32767) ? old
                                                                           : static_cast<int>(n));
  }
}

void path_entry(Ui& ui, Config& cfg, const std::string& name) {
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
  if (!(ok.empty() || ok == "Y" || ok == "y")) return;
  cfg.PATHNAME = path + name;
  if (name == "GTUSER.BBS") gtuser_numbers(ui, cfg);
}

void drop_file_choice(Ui& ui, game::Random& random, Config& cfg) {
  ui.clear();
  ui.blank();
  ui.blank();
  ui.line(kLightCyan, " DV will recognize the following BBS drop files.");
  ui.line(kLightMagenta, " Please enter the number of the one you wish to use.");
  ui.blank();
  ui.blank();
  for (const DropFile& f : kDropFiles) ui.line(random.draw(14, 2), f.line);
  ui.blank();
  std::string answer = ui.ask(kLightCyan, "Which file does your BBS support (ENTER aborts)");
  if (answer.empty()) return;
  if (answer.size() != 1 || answer[0] < '0' || answer[0] > '9') {
    invalid_selection(ui);
    return;
  }
  std::string name = kDropFiles[answer[0] - '0'].name;
  if (name.empty()) {
    std::optional<std::string> dorinfo = dorinfo_name(ui);
    if (!dorinfo) return;
    name = *dorinfo;
  }
  path_entry(ui, cfg, name);
}

struct NameItem {
  const char* request;
  const char* prompt;
  std::string Config::*value;
};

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
    if (name.empty()) name = cfg.*item.value;
    ui.blank();
    ui.print(kYellow, "Is '");
    ui.print(kLightMagenta, name);
    std::string ok = ui.ask(kYellow, " correct (Y/n)");
    if (ok.empty() || ok == "Y") {
      cfg.*item.value = name;
      return;
    }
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
        platform::FileLock lock = lock_for_save(ui);
        write_config(cfg);
        return;
      } catch (const platform::LockBusy&) {
        busy_screen(ui);  // the changes stay in memory, to be saved again
        continue;
      }
    }
    if (ok == "N" || ok == "n") return;
  }
}

}  // namespace

void edit_config(Ui& ui, game::Random& random, Config& cfg) {
  for (;;) {
    std::string s = editor_screen(ui, cfg);
    if (s == "Q" || s == "q") {
      save_question(ui, cfg);
      return;
    }
    if (s == "2" || s == "3" || s == "4")
      name_dialogue(ui, cfg, kNames[s[0] - '2']);
    else
      drop_file_choice(ui, random, cfg);
  }
}

}  // namespace dv::config
