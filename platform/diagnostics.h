// The sysop's diagnostic lines: what a Linux sysop sees of the door's errors
// beside LINTEL.ERR, on the program's standard error.
#pragma once

#include <string_view>

namespace dv::platform {

class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // Writes `text` as one line (the program's name before it, a line end
  // after it) where the sysop can read it; nothing when the only place is
  // the caller's line or the sysop's screen.
  virtual void line(std::string_view text) = 0;
};

}  // namespace dv::platform
