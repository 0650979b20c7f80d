// The league's own files in the game directory: LEAGUE.CFG, as a sysop may
// mistype it, and LEAGUE.DAT and LEAGUEW.DAT, as a crash or a full disk may
// leave them. Each is refused with a reason or read; a state or world file
// read is written again and must read back to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support.h"
#include "league/config.h"
#include "league/state.h"
#include "league/text_lines.h"
#include "league/world.h"

namespace {

namespace league = dv::league;

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "dvfuzz: league files: %s\n", what);
  std::abort();
}

void read_config(std::string_view bytes) {
  try {
    league::LeagueConfig c = league::parse_config(bytes);
    if (!league::valid_board_id(c.board) || c.links.empty())
      finding("a configuration out of form was accepted");
  } catch (const league::ConfigError& e) {
    if (e.what.empty()) finding("a refused configuration without a reason");
  }
}

void read_state(std::string_view bytes) {
  std::string written;
  try {
    written = league::encode_state(league::decode_state(bytes));
  } catch (const league::FormFault& f) {
    if (f.what.empty()) finding("a refused state file without a reason");
    return;
  }
  try {
    if (league::encode_state(league::decode_state(written)) != written)
      finding("a state file read and written reads back differently");
  } catch (const league::FormFault&) {
    finding("a state file read and written does not read back");
  }
}

void read_world(std::string_view bytes) {
  std::string written;
  try {
    written = league::encode_world(league::decode_world(bytes));
  } catch (const league::FormFault& f) {
    if (f.what.empty()) finding("a refused world file without a reason");
    return;
  }
  try {
    if (league::encode_world(league::decode_world(written)) != written)
      finding("a world file read and written reads back differently");
  } catch (const league::FormFault&) {
    finding("a world file read and written does not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = dv::fuzz::as_text(data, size);
  read_config(bytes);
  read_state(bytes);
  read_world(bytes);
  return 0;
}
