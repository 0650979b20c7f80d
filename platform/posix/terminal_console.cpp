/*
 * Prints coloured text to one descriptor and reads answer lines from another, keeping CP437 on the
 * program's side and converting where bytes meet a UTF-8 terminal. The two isatty results, taken
 * once at construction, decide whether escape sequences are written and whether answers are
 * echoed. Input is gathered in a buffer that outlives each call, so one read may serve several
 * lines.
 */
#include "platform/posix/terminal_console.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "platform/cp437.h"

namespace dv::platform {

std::string sgr_for_colour(int colour) {
  // Indexed by the low three bits. Colour 12 is 8 + 4, so it adds ";1" and picks '1', giving
  // ESC[0;1;31;40m.
  static const char kAnsi[] = "04261537";  // PC colour order to ANSI order
  // The leading 0 resets first, so bold or blink from the previous colour does not carry over.
  std::string s = "\x1b[0";
  if (colour & 8) s += ";1";
  if (colour & 16) s += ";5";
  s += ";3";
  s += kAnsi[colour & 7];
  return s + ";40m";
}

namespace {
bool locale_is_utf8() {
  // Until this call the program runs in the "C" locale, and the codeset would not reflect the
  // user's environment.
  std::setlocale(LC_CTYPE, "");
  const char* cs = ::nl_langinfo(CODESET);
  return cs && std::strcmp(cs, "UTF-8") == 0;
}
}  // namespace

TerminalConsole::TerminalConsole()
    : TerminalConsole(STDIN_FILENO, STDOUT_FILENO, locale_is_utf8()) {}

TerminalConsole::TerminalConsole(int in_fd, int out_fd, bool utf8)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      out_tty_(::isatty(out_fd) == 1),
      in_tty_(::isatty(in_fd) == 1),
      utf8_(utf8) {}

TerminalConsole::~TerminalConsole() {
  if (out_tty_ && colour_ != -1) write_out("\x1b[0m");
}

void TerminalConsole::write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing more can be shown
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TerminalConsole::print(int colour, std::string_view text) {
  std::string out;
  // colour_ starts at -1, so the first print in a real colour sends its sequence.
  if (out_tty_ && colour != colour_) out += sgr_for_colour(colour);
  colour_ = colour;
  std::string shown;
  for (char c : text)
    if (c != '\a' || out_tty_) shown += c;
  out += utf8_ ? cp437_to_utf8(shown) : shown;
  write_out(out);
}

void TerminalConsole::clear() {
  if (out_tty_)
    write_out("\x1b[2J\x1b[H");
  else
    write_out("\n");
}

bool TerminalConsole::read_line(std::string& line) {
  for (;;) {
    size_t lf = pending_.find('\n');
    // After end of input, a last line without a line end is still delivered, once.
    if (lf != std::string::npos || (ended_ && !pending_.empty())) {
      size_t end = lf == std::string::npos ? pending_.size() : lf;
      line = pending_.substr(0, end);
      pending_.erase(0, lf == std::string::npos ? end : lf + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Echoed before the conversion below, while the bytes are still in the terminal's own
      // encoding.
      if (!in_tty_) write_out(line + "\n");  // piped answers show in the log
      if (utf8_) line = utf8_to_cp437(line);
      return true;
    }
    if (ended_) return false;
    char buf[512];
    ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ended_ = true;
    else
      pending_.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace dv::platform
