// The sysop's keyboard: the bytes his terminal sends, decoded into PC keys.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keydecode.h"

namespace dv::platform::posix {

class TerminalKeyboard : public Keyboard {
 public:
  // Reads terminal descriptor `fd` (in raw mode, not owned). `clock` times
  // the lone Escape; it must outlive the keyboard.
  TerminalKeyboard(int fd, const Clock& clock) : fd_(fd), clock_(clock) {}

  // The next key, reading what the terminal has sent when none is queued.
  // Never waits.
  std::string read_key() override;
  // The terminal, or -1 once it has hung up.
  int wait_fd() const override { return gone_ ? -1 : fd_; }
  // Now when decoded keys are queued; the Escape deadline while a sequence
  // is partly received.
  std::optional<std::chrono::milliseconds> pending_deadline() const override;

 private:
  int fd_;
  const Clock& clock_;
  bool gone_ = false;
  KeyDecoder decoder_;
};

// The keyboard of a session without a sysop's terminal: no key ever comes.
class NoKeyboard : public Keyboard {
 public:
  std::string read_key() override { return ""; }
};

}  // namespace dv::platform::posix
