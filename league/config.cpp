/*
 * Turns the text of the configuration file into a LeagueConfig, or throws a ConfigError that names
 * the line at fault. The first three lines are read by position; the rest are taken one by one as
 * a link or the coordinator's key. Ids are put in upper case as they are read, and lookups rely on
 * that. A configuration is returned once it has at least one link and a coordinator's key.
 */
#include "league/config.h"

#include <cstring>
#include <optional>

#include "league/packet.h"
#include "platform/basic.h"
#include "platform/text_lines.h"

namespace dv::league {

namespace {

[[noreturn]] void error(int line, const std::string& what) {
  throw ConfigError{std::string(kConfigFile) + " line " + std::to_string(line) + ": " + what};
}

// The file's lines without their surrounding blanks; blank lines at the end
// are dropped.
std::vector<std::string> lines_of(std::string_view text) {
  // Blank lines in the middle are kept, so index plus one is still the line number that errors
  // report.
  std::vector<std::string> lines;
  platform::TextLines reader(text);
  for (std::string_view line; reader.next(line);) lines.push_back(platform::trim(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

const Link* LeagueConfig::link(std::string_view id) const {
  std::string want = platform::upper(id);
  for (const Link& l : links)
    if (l.id == want) return &l;
  return nullptr;
}

LeagueConfig parse_config(std::string_view text) {
  std::vector<std::string> lines = lines_of(text);
  LeagueConfig c;
  if (lines.size() < 3) error(static_cast<int>(lines.size()) + 1, "missing");
  c.name = lines[0];
  if (!valid_name(c.name))
    error(1, "the league's name must be 1 to 30 characters without control characters");
  std::string id_line = lines[1];
  size_t blank = id_line.find(' ');
  std::string id = id_line.substr(0, blank);
  std::string word = blank == std::string::npos ? "" : platform::trim(id_line.substr(blank));
  if (!valid_board_id(id)) error(2, "this board's id must be 1 to 8 letters or digits");
  if (!word.empty() && platform::upper(word) != "HUB") error(2, "only HUB may follow the id");
  // HUB is still read as older files have it; the board list says which boards are hubs.
  c.board = platform::upper(id);
  c.inbound = lines[2];
  // This line can be empty when later lines are not, since lines_of drops blank lines at the end
  // alone.
  if (c.inbound.empty()) error(3, "the inbound directory is missing");
  bool coordinator = false;
  for (size_t i = 3; i < lines.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const std::string& line = lines[i];
    // The first blank ends the id and the rest is the directory, which may hold blanks itself:
    // "BETA /out/my dir" gives BETA and "/out/my dir".
    size_t cut = line.find(' ');
    if (line.empty() || cut == std::string::npos)
      error(n, "a link is a board id and a directory");
    // Tested before the link rules, because the word is longer than the 8 characters a board id
    // may have and would be refused there.
    if (platform::upper(line.substr(0, cut)) == "COORDINATOR") {
      std::optional<PublicKey> key = parse_key(platform::trim(line.substr(cut)));
      if (!key)
        error(n, "COORDINATOR is followed by the coordinator's public key, 64 hex digits");
      if (coordinator) error(n, "a second COORDINATOR line");
      c.coordinator = *key;
      coordinator = true;
      continue;
    }
    Link l{platform::upper(line.substr(0, cut)), platform::trim(line.substr(cut))};
    if (!valid_board_id(l.id)) error(n, "a board id is 1 to 8 letters or digits");
    if (l.id == c.board) error(n, "a link to this board itself");
    if (c.link(l.id)) error(n, "board " + l.id + " is linked twice");
    c.links.push_back(l);
  }
  if (c.links.empty()) error(4, "no link to another board");
  if (!coordinator)
    error(static_cast<int>(lines.size()) + 1,
          "no COORDINATOR line with the league coordinator's public key");
  return c;
}

LeagueConfig load_config(platform::Files& files) {
  std::string text;
  // A file that is absent and one that cannot be read both end here, with the system's reason in
  // the message.
  if (auto read = files.read(kConfigFile, text); !read)
    throw ConfigError{std::string(kConfigFile) +
                      " cannot be read: " + std::strerror(read.reason())};
  return parse_config(text);
}

// Presence is all that is tested: a file with errors still counts as configured, and load_config
// then throws.
bool league_configured(platform::Files& files) { return files.exists(kConfigFile); }

}  // namespace dv::league
