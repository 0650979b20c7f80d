// The top-ten list and its two bulletins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "door/door.h"
#include "platform/clock.h"

namespace dv::door {

// Tables indexed 1 to 10; slot 0 is unused.
using BltScores = std::array<int32_t, 11>;
using BltNames = std::array<std::string, 11>;

// The top-ten list as its file holds it.
struct TopTen {
  std::string file;     // the list file's name
  std::string bltpath;  // its first line: where the two bulletins are written
  BltScores scores{};
  BltNames names;
};
// Reads the top-ten list, writing a fresh one first when the file is missing
// or damaged. With `write_fresh` false the fresh list is only read, for a
// caller that writes the list itself straight after (MAKE_BLT).
TopTen CHECKBLT(Door& d, bool write_fresh = true);
void WRITEBLT(Door& d, const std::string& file, const std::string& bltpath,
              const BltScores& scores, const BltNames& names);
void MAKE_BLT(Door& d, int32_t score);
void MAKE_BLT_CURRENT(Door& d, int32_t score);
void SHOW_BLT(Door& d, const std::string& ask);

// The plain bulletin and its colour twin of a top-ten table under `title`,
// dated `when`: 14 lines each, as the list's own bulletins are laid out.
std::string plain_bulletin(const std::string& title, const platform::DateTime& when,
                           const BltScores& scores, const BltNames& names);
std::string colour_bulletin(const std::string& title, const platform::DateTime& when,
                            const BltScores& scores, const BltNames& names);
// The colour twin's file name for a plain bulletin's file name (DV.BLT gives
// DVG.BLT).
std::string colour_name(const std::string& file);
// Clears the screen and shows the lines of a plain bulletin in the list's
// colours, then waits for Enter.
void show_bulletin(Door& d, const std::string& bulletin);

}  // namespace dv::door
