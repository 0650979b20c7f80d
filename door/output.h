// Output to the caller and the local screen, with the colour markup.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace dv::door {

// How DIS_PLAY shows one text; every field 0 is the plain case, so a call
// names only what it asks for: {.fg = 12, .blink = 1, .row = 22, .centre = 1}.
struct Style {
  int fg = 0;       // foreground outside the markup's spans
  int bg = 0;       // background of the whole text, spans included
  int blink = 0;    // nonzero: the text outside spans blinks
  int beep = 0;     // nonzero: a bell follows the text on the caller's line
  int row = 0;      // nonzero: the text starts at this row, else at CUR_ROW
  int col = 0;      // nonzero: the text starts at this column, else at CUR_COL
  int newline = 0;  // nonzero: one line end follows the text
  int centre = 0;   // 1: the start column centres the text on 80 columns
  int case_ = 0;    // 1: the text is upper-cased, -1: lower-cased
  int markup = 0;   // nonzero: the colour markup is interpreted
};

// Writes one text to the caller and the local screen. `text` is upper- or
// lower-cased in place when `style.case_` is 1 or -1.
void DIS_PLAY(Door& d, std::string& text, const Style& style);
// The same for a text the caller does not need back.
void DIS_PLAY(Door& d, const std::string& text, const Style& style);

void OUT_PUT(Door& d, int count);
// Clears both screens to background `bg`, normalised first (8 to 31 to their
// colour 0 to 7, 32 and above to 0); returns the background it used.
int16_t CLRSCRN(Door& d, int bg);
void CLREOL(Door& d, int row, int col, int bg);
// The two parts of the colour sequence of (fg, bg): ESC and the foreground
// part, and the background part.
struct ColourParts {
  std::string fgpart;
  std::string bgpart;
};
ColourParts GETCOLORS(Door& d, int fg, int bg);
void BACK_SPACE(Door& d, int row, int col, int count);
void MUSIC(Door& d, const std::string& notes);

// Sends bytes to the caller when a caller is on the line. A lost carrier
// noticed here, the carrier-loss event armed, makes a door without
// AUTO_RECYCLE carry on locally; one with it raises the event: from then on
// nothing is sent, and the next statement boundary (check_carrier) ends the
// session.
void send_caller(Door& d, const std::string& bytes);
// The carrier is gone and the door carries on: NOCARRIER 1, the session
// local from now on, the line closed.
void carry_on_locally(Door& d);
// Writes bytes to the local console device when the display is on.
void write_console(Door& d, const std::string& bytes);

}  // namespace dv::door
