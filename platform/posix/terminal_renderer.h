// Shows the virtual screen on the sysop's terminal, a file descriptor the
// renderer writes to (and never closes).
//
// The screen calls render() after every change (Screen::Hold batches many),
// and each render sends only the cells that changed since the last one, so a
// render after every write is cheap. Call invalidate() after anything else
// has drawn on the terminal, so that the next render draws every cell.
//
// A terminal that fails to take the bytes never stops the door: an
// interrupted write is retried, a full one (non-blocking descriptor) is
// waited on briefly and then given up (the next render draws everything
// again and does not wait while the terminal stays full), and a terminal that
// is gone (EIO, a closed descriptor) is no longer written to.
#pragma once

#include <chrono>
#include <string_view>

#include "platform/screen.h"
#include "platform/terminal_paint.h"

namespace dv::platform {

class TerminalRenderer : public Renderer {
 public:
  // Draws on `fd`, which must stay open as long as the renderer is in use;
  // a full terminal is waited on for at most `drain_wait`.
  explicit TerminalRenderer(
      int fd, std::chrono::milliseconds drain_wait = std::chrono::milliseconds(200))
      : fd_(fd), drain_wait_(drain_wait) {}

  void render(const Screen& screen) override;
  void bell() override;

  // The next render draws every cell (after a shell, or when the terminal
  // was drawn on by anything else).
  void invalidate() { painter_.invalidate(); }

  // Hands the terminal back (before a shell, at exit): default colours,
  // cursor shown below the screen. The next render draws everything again.
  void release();

  // False once the terminal has failed for good.
  bool usable() const { return !gone_; }

 private:
  // Writes all of `bytes`, waiting briefly on a full terminal when
  // `wait_when_full`; false when they could not all be written.
  bool send(std::string_view bytes, bool wait_when_full);
  void terminal_size(int& rows, int& cols) const;

  int fd_;
  std::chrono::milliseconds drain_wait_;
  bool gone_ = false;
  bool cut_ = false;  // the last render was not written whole
  TerminalPainter painter_;
};

}  // namespace dv::platform
