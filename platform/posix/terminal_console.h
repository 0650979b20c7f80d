// The utility's console on the process's terminal: standard output with ANSI
// colours (CP437 shown as UTF-8 on a UTF-8 terminal), lines read from
// standard input in cooked mode. Piped input and output work too: then no
// escape sequences are written and each answer is echoed after its prompt.
#pragma once

#include <string>

#include "platform/console.h"

namespace dv::platform {

class TerminalConsole : public Console {
 public:
  // On the process's standard input and output, UTF-8 when the locale is.
  TerminalConsole();
  // On the given descriptors, with or without UTF-8.
  TerminalConsole(int in_fd, int out_fd, bool utf8);
  ~TerminalConsole() override;  // leaves the terminal in its normal colours
  void print(int colour, std::string_view text) override;
  void clear() override;
  bool read_line(std::string& line) override;

 private:
  void write_out(std::string_view bytes);
  int in_fd_;
  int out_fd_;
  bool out_tty_;
  bool in_tty_;
  bool utf8_;
  int colour_ = -1;
  std::string pending_;  // bytes read past the last line end
  bool ended_ = false;
};

// The SGR sequence that selects PC colour `colour` (0-15, 16 added blinks)
// on black.
std::string sgr_for_colour(int colour);

}  // namespace dv::platform
