// Output to the caller and the local screen, with the colour markup.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace dv::door {

// Writes one text to the caller and the local screen. `text` is upper- or
// lower-cased in place when `case_` is 1 or -1.
void DIS_PLAY(Door& d, std::string& text, int fg, int bg, int blink, int beep, int row,
              int col, int newline, int centre, int case_, int markup);
// The same for a text the caller does not need back.
void DIS_PLAY(Door& d, const std::string& text, int fg, int bg, int blink, int beep,
              int row, int col, int newline, int centre, int case_, int markup);

void OUT_PUT(Door& d, int count);
// Clears both screens to background `bg`, normalised in place first.
void CLRSCRN(Door& d, int16_t& bg);
void CLRSCRN(Door& d, int bg);
void CLREOL(Door& d, int row, int col, int bg);
void GETCOLORS(Door& d, int fg, int bg, std::string& fgpart, std::string& bgpart);
void ASCIIMSG(std::string& text, int start);
void BACK_SPACE(Door& d, int row, int col, int count);
void MUSIC(Door& d, const std::string& notes);

// Sends bytes to the caller when a caller is on the line; a lost carrier
// noticed here runs the carrier-loss handling when it is armed.
void send_caller(Door& d, const std::string& bytes);
// Writes bytes to the local console device when the display is on.
void write_console(Door& d, const std::string& bytes);

}  // namespace dv::door
