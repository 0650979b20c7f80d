/*
 * Keeps two transcripts of what is shown and answered, one plain and one with a mark at each
 * colour change.
 */
#include "tests/testing/fake_console.h"

namespace dv::testing {

void FakeConsole::print(int colour, std::string_view t) {
  if (t.empty()) return;
  // A lone newline shows no colour, so it adds no mark.
  if (colour != colour_ && t != "\n") {
    coloured += "{" + std::to_string(colour) + "}";
    colour_ = colour;
  }
  text += t;
  coloured += t;
}

bool FakeConsole::read_line(std::string& line) {
  if (answers_.empty()) return false;
  line = answers_.front();
  answers_.pop_front();
  text += line + "\n";
  coloured += line + "\n";
  return true;
}

}  // namespace dv::testing
