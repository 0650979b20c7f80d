// One of the game's data files (USERS.DAT, MESSAGES.DAT, MIRACLE.DAT), chosen
// by DV_FUZZ_DATAFILE: 1 the players, 2 the letters, 3 the miracles.
//
// The input is the file. A file read whole is written back, in the door's
// and in the utility's number style, and read again: each rewrite must hold
// the same table, so writing back never changes or loses a record. Leading
// blanks are the one difference allowed: a text field is written as held and
// read without them.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/support.h"
#include "game/data/datafiles.h"
#include "game/data/file_names.h"
#include "tests/testing/fake_files.h"

namespace {

namespace game = dv::game;

// The game directory, in memory, fresh for each input.
dv::testing::FakeFiles files;

#if DV_FUZZ_DATAFILE == 1
constexpr const char* kFile = game::kPlayersFile;
using Table = game::PlayerTable;
bool load(Table& t) { return game::load_players(files, t); }
void save(const Table& t, game::NumberStyle style) { game::save_players(files, t, style); }
#elif DV_FUZZ_DATAFILE == 2
constexpr const char* kFile = game::kMessagesFile;
using Table = game::MessageTable;
bool load(Table& t) { return game::load_messages(files, t); }
// The letters have one number style only.
void save(const Table& t, game::NumberStyle) { game::save_messages(files, t); }
#else
constexpr const char* kFile = game::kMiraclesFile;
using Table = game::MiracleTable;
bool load(Table& t) {
  game::load_miracles(files, t);
  return true;
}
void save(const Table& t, game::NumberStyle style) { game::save_miracles(files, t, style); }
#endif

// The file's bytes with the leading blanks of every line dropped.
std::string file_bytes() {
  std::string bytes, out;
  if (!files.read(kFile, bytes)) std::abort();
  bool line_start = true;
  for (char c : bytes) {
    if (line_start && c == ' ') continue;
    line_start = c == '\n';
    out += c;
  }
  return out;
}

// Loads the file as it stands and writes it back in `style`; false when it
// was not read whole.
bool rewrite(game::NumberStyle style) {
  auto t = std::make_unique<Table>();
  bool whole = false;
  dv::fuzz::expecting_errors([&] { whole = load(*t); });
  if (whole) save(*t, style);
  return whole;
}

[[noreturn]] void differs(const char* what) {
  std::fprintf(stderr, "dvfuzz: %s: %s\n", kFile, what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  files = dv::testing::FakeFiles();
  files.put(kFile, dv::fuzz::as_text(data, size));
  if (rewrite(game::NumberStyle::kText)) {
    const std::string first = file_bytes();
    if (!rewrite(game::NumberStyle::kText) || file_bytes() != first)
      differs("a rewrite read back is written differently");
    if (!rewrite(game::NumberStyle::kPrinted) || !rewrite(game::NumberStyle::kText) ||
        file_bytes() != first)
      differs("the utility's rewrite reads back as a different table");
  }
  return 0;
}
