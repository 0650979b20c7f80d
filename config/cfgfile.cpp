#include "config/cfgfile.h"

#include <algorithm>

#include "game/data/file_names.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_lines.h"

namespace dv::config {

using game::kConfigFile;

bool read_config(platform::Files& files, Config& c) {
  std::string data;
  if (!files.read(kConfigFile, data)) {
    // A file that exists but cannot be read must not pass for a missing one, which is what false
    // means to the caller.
    if (files.exists(kConfigFile)) throw platform::RuntimeError(platform::Error::kPathFileAccessError, 0);
    return false;
  }
  std::vector<std::string> lines = platform::text_lines(data);
  // Pads a short file, so that the four indexes and begin() + 4 below are valid.
  lines.resize(std::max<size_t>(lines.size(), 4));
  c.PATHNAME = lines[0];
  c.BBSNAME = lines[1];
  c.SYSOPFIRST = lines[2];
  c.SYSOPLAST = lines[3];
  c.more.assign(lines.begin() + 4, lines.end());
  return true;
}

void write_config(platform::Files& files, const Config& c) {
  std::string out;
  for (const std::string* l : {&c.PATHNAME, &c.BBSNAME, &c.SYSOPFIRST, &c.SYSOPLAST})
    out += *l + "\r\n";
  for (const std::string& l : c.more) out += l + "\r\n";
  files.replace(kConfigFile, out);
}

Config default_config() { return Config{"C:\\BBS\\DORINFO1.DEF", "Local BBS", "The", "Sysop", {}}; }

}  // namespace dv::config
