// DV.CFG as the utility keeps it: the four lines it edits and whatever
// follows them (the port and node lines of a GTUSER.BBS installation).
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace dv::config {

struct Config {
  std::string PATHNAME;           // line 1: the drop file's path and name
  std::string BBSNAME;            // line 2
  std::string SYSOPFIRST;         // line 3
  std::string SYSOPLAST;          // line 4
  std::vector<std::string> more;  // lines 5 and on, kept as they were
};

// Reads DV.CFG; false when it does not exist. Lines the file lacks are empty.
bool read_config(platform::Files& files, Config& c);
// Replaces DV.CFG with the four lines, then the lines kept after them.
void write_config(platform::Files& files, const Config& c);
// The configuration a new DV.CFG starts with.
Config default_config();

}  // namespace dv::config
