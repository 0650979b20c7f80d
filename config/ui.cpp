/*
 * Sends text to the console in a given colour and reads answers, remembering the last colour for
 * calls that name none.
 */
#include "config/ui.h"

#include <cmath>

#include "platform/basic.h"

namespace dv::config {

void Ui::print(int colour, std::string_view text) {
  colour_ = colour;
  console_.print(colour, text);
}

void Ui::line(int colour, std::string_view text) {
  print(colour, text);
  console_.print(colour, "\n");
}

void Ui::blank() { console_.print(colour_, "\n"); }

std::string Ui::ask(int colour, std::string_view prompt) {
  print(colour, prompt);
  console_.print(colour, "? ");
  std::string answer;
  // pause reads through here too, so it also throws when the input runs out.
  if (!console_.read_line(answer)) throw InputEnded{};
  return platform::trim(answer);
}

void Ui::pause(int colour) { ask(colour, "Press [ENTER] to continue"); }

double number_of(std::string_view text) { return platform::val(text); }

// From 1 to 25, 3 passes and 2.5 fails, because its floor is 2.
bool whole_in_range(double v, double low, double high) {
  return v >= low && v <= high && std::floor(v) == v;
}

}  // namespace dv::config
