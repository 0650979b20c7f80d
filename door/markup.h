// The colour sequences and the colour markup, as functions of their inputs:
// text in, the caller's coloured bytes and the plain text out.
#pragma once

#include <string>

namespace dv::door {

// The 10-byte ESC "[" intensity ";" foreground ";" background "m" sequence for
// (fg, bg); bright white on black whatever was asked when `mode` is 0.
std::string colour_sequence(int fg, int bg, int mode);
// ESC plus the foreground part ("\x1b[1;31;") and the background part ("40m").
std::string foreground_part(int fg, int mode);
std::string background_part(int bg, int mode);

// Makes `coloured`, which starts with the colour sequence of (fg, bg), blink:
// a bright colour gets a second copy of the sequence in front and that copy's
// intensity digit becomes 5, so bold and blink both arrive; a dark colour has
// its own intensity digit changed to 5.
void make_blink(std::string& coloured, int fg, int bg, int mode);

// `text` without its modifier-and-marker groups ("%*@", "*}", "%~" ...),
// scanning left to right from 1-based position `start` up to the length the
// text had at the start; a group that slides into the current position by a
// deletion is not examined again.
std::string ASCIIMSG(std::string text, int start);

// The two renderings of one text: the bytes for an ANSI caller (colour
// sequences, spans rewritten) and the plain text without the markup.
struct Rendering {
  std::string coloured;
  std::string plain;
};

// Renders `text` in (fg, bg), blinking outside spans when `blink` is nonzero,
// interpreting the colour markup when `markup` is nonzero.
Rendering render(const std::string& text, int fg, int bg, int blink, int markup, int mode);

}  // namespace dv::door
