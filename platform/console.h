// The sysop utility's console: coloured lines of text and typed answers.
#pragma once

#include <string>
#include <string_view>

namespace dv::platform {

class Console {
 public:
  virtual ~Console() = default;
  // Prints CP437 `text` in PC colour `colour` (0-15; 16 added blinks); "\n"
  // ends a line and "\a" sounds the bell.
  virtual void print(int colour, std::string_view text) = 0;
  // Clears the screen and puts the cursor at its top left.
  virtual void clear() = 0;
  // Reads one typed line without its line end; false when the input has ended.
  virtual bool read_line(std::string& line) = 0;
};

}  // namespace dv::platform
