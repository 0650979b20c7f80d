// What to send a terminal so that it shows the PC screen: the 80x25 cells at
// its top-left corner, PC colours as SGR colours, CP437 as UTF-8, the cursor
// where the screen has it. Only cells that changed since the last paint are
// sent, so painting after every small change stays cheap.
#pragma once

#include <array>
#include <string>

#include "platform/screen.h"

namespace dv::platform {

class TerminalPainter {
 public:
  // The bytes that bring a terminal of `rows` x `cols` (what the previous
  // paint left on it) up to date with `screen`. Cells beyond a smaller
  // terminal are left out; a terminal larger than the screen keeps the rest.
  // A change of size draws everything again.
  std::string paint(const Screen& screen, int rows, int cols);

  // Forgets what the terminal shows (cells, colours, cursor): the next paint
  // draws every cell.
  void invalidate();

  // The bytes that hand the terminal back (before a shell, at exit): default
  // colours, cursor shown at the start of the row below the screen. The next
  // paint draws everything again.
  std::string release(int rows);

 private:
  void move_to(std::string& out, int row, int col);
  // Moves the cursor from where it is on `row` to `col` by writing the
  // unchanged cells between again, when that is shorter than a move.
  void bridge(std::string& out, int row, const Cell* cells, int col);
  void set_pen(std::string& out, uint8_t attr);
  void paint_cells(std::string& out, const Screen& screen);

  std::array<Cell, kScreenRows * kScreenCols> shadow_{};
  // The screen last painted and the version of each of its rows then: a row
  // whose version has not moved since is not looked at again.
  const Screen* painted_ = nullptr;
  std::array<uint32_t, kScreenRows> versions_{};
  bool valid_ = false;
  int rows_ = 0;
  int cols_ = 0;
  // What the terminal is known to be at; 0 / -1 when unknown.
  int term_row_ = 0;
  int term_col_ = 0;
  int pen_ = -1;
  int cursor_shown_ = -1;
};

}  // namespace dv::platform
