// The sysop's local keyboard.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace dv::platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key as a PC key string ("" when none is waiting): one character,
  // or for an extended key a zero byte followed by the scan code
  // ("\0H" is the up arrow). Never waits.
  virtual std::string read_key() = 0;
  // A descriptor to wait on for keys, or -1 (no local keyboard).
  virtual int wait_fd() const { return -1; }
  // When a partly received key sequence resolves by itself (a lone Escape),
  // the monotonic time at which read_key() should be asked again.
  virtual std::optional<std::chrono::milliseconds> pending_deadline() const {
    return std::nullopt;
  }
};

}  // namespace dv::platform
