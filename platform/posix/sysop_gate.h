// The sysop's terminal as the screen and the keyboard reach it, with a way to
// withdraw it: a board may run the door on a terminal that is both its
// controlling terminal and the caller's line, which shows only once the line
// is open. From then on nothing is drawn there and nothing read there is a
// sysop's key, as when the session runs headless.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace dv::platform::posix {

class SysopGate : public Renderer, public Keyboard {
 public:
  // REQUIRES: both outlive the gate; `renderer` may be null (headless).
  SysopGate(Renderer* renderer, Keyboard& keyboard) : renderer_(renderer), keyboard_(keyboard) {}

  // Withdraws the terminal for good.
  void withdraw() { open_ = false; }
  bool open() const { return open_; }

  void render(const Screen& screen) override {
    if (open_ && renderer_) renderer_->render(screen);
  }
  void bell() override {
    if (open_ && renderer_) renderer_->bell();
  }
  std::string read_key() override { return open_ ? keyboard_.read_key() : std::string(); }
  int wait_fd() const override { return open_ ? keyboard_.wait_fd() : -1; }
  std::optional<std::chrono::milliseconds> pending_deadline() const override {
    return open_ ? keyboard_.pending_deadline() : std::nullopt;
  }

 private:
  Renderer* renderer_;
  Keyboard& keyboard_;
  bool open_ = true;
};

}  // namespace dv::platform::posix
