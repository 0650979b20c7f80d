// The utility's screen conventions over its console: coloured lines, blank
// lines and line-input prompts.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"

namespace dv::config {

// Colours of the PC text palette the utility uses.
enum Colour {
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kWhite = 7,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kBrightWhite = 15,
  kBlinkingLightRed = 28,
};

// Thrown when the sysop's input ends (a piped script ran out); the utility
// then ends.
struct InputEnded {};

class Ui {
 public:
  Ui(platform::Console& console, platform::Clock& clock, platform::Files& files)
      : console_(console), clock_(clock), files_(files) {}
  // The clock the utility waits for the game directory's lock with.
  platform::Clock& clock() { return clock_; }
  // The game directory's files.
  platform::Files& files() { return files_; }

  // Prints `text` without ending the line.
  void print(int colour, std::string_view text);
  // Prints `text` and ends the line.
  void line(int colour, std::string_view text);
  void blank();
  void clear() { console_.clear(); }
  void beep() { console_.print(colour_, "\a"); }
  // Shows `prompt` followed by "? " and returns the typed line without its
  // surrounding blanks. Throws InputEnded when there is no more input.
  std::string ask(int colour, std::string_view prompt);
  // The "Press [ENTER] to continue" prompt.
  void pause(int colour);

 private:
  platform::Console& console_;
  platform::Clock& clock_;
  platform::Files& files_;
  int colour_ = kWhite;  // the colour last set, used by blank lines
};

// The number of a text: the value of its leading numeric part, 0 when there
// is none.
double number_of(std::string_view text);

// True when `v` is a whole number from `low` to `high`.
bool whole_in_range(double v, double low, double high);

}  // namespace dv::config
