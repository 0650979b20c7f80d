#include "platform/terminal_paint.h"

#include <algorithm>

#include "platform/cp437.h"

namespace dv::platform {

namespace {

// PC colour order (black blue green cyan red magenta brown white) to the
// terminal's (black red green yellow blue magenta cyan white).
constexpr char kPcToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kHideCursor = "\x1b[?25l";

}  // namespace

std::string TerminalPainter::paint(const Screen& screen, int rows, int cols) {
  if (rows != rows_ || cols != cols_) {
    rows_ = rows;
    cols_ = cols;
    valid_ = false;
  }
  std::string cells;
  paint_cells(cells, screen);
  std::string out;
  if (!cells.empty() && cursor_shown_ != 0) {
    // Hidden while cells are drawn, so that it does not flicker across them.
    out = kHideCursor;
    cursor_shown_ = 0;
  }
  out += cells;
  if (screen.cursor_shown()) {
    const int row = screen.cursor_row();
    const int col = screen.cursor_col();
    if (row <= rows_ && col <= cols_) move_to(out, row, col);
    if (cursor_shown_ != 1) out += kShowCursor;
    cursor_shown_ = 1;
  } else {
    if (cursor_shown_ != 0) out += kHideCursor;
    cursor_shown_ = 0;
  }
  return out;
}

void TerminalPainter::paint_cells(std::string& out, const Screen& screen) {
  const int last_row = std::min(rows_, kScreenRows);
  const int last_col = std::min(cols_, kScreenCols);
  const bool same_screen = valid_ && painted_ == &screen;
  painted_ = &screen;
  for (int row = 1; row <= last_row; ++row) {
    if (same_screen && screen.row_version(row) == versions_[row - 1]) continue;
    versions_[row - 1] = screen.row_version(row);
    const Cell* cells = screen.row_cells(row);
    Cell* shadow = &shadow_[(row - 1) * kScreenCols];
    for (int col = 1; col <= last_col; ++col) {
      const Cell& cell = cells[col - 1];
      Cell& seen = shadow[col - 1];
      if (valid_ && cell == seen) continue;
      if (valid_ && row == term_row_ && term_col_ >= 1 && term_col_ < col)
        bridge(out, row, cells, col);
      move_to(out, row, col);
      set_pen(out, cell.attr);
      append_utf8(out, cp437_glyph(cell.ch));
      seen = cell;
      // At the terminal's last column the cursor does not move on (or waits
      // to wrap): its position is unknown until the next move.
      term_col_ = col < cols_ ? col + 1 : 0;
      if (term_col_ == 0) term_row_ = 0;
    }
  }
  valid_ = true;
}

void TerminalPainter::bridge(std::string& out, int row, const Cell* cells, int col) {
  // The cells between the cursor and the next change are as the terminal
  // shows them; written again in the pen in use they cost less than a move.
  std::string again;
  for (int c = term_col_; c < col; ++c) {
    if (cells[c - 1].attr != pen_) return;
    append_utf8(again, cp437_glyph(cells[c - 1].ch));
  }
  const size_t move = 4 + std::to_string(row).size() + std::to_string(col).size();
  if (again.size() > move) return;
  out += again;
  term_col_ = col;
}

void TerminalPainter::move_to(std::string& out, int row, int col) {
  if (row == term_row_ && col == term_col_) return;
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  term_row_ = row;
  term_col_ = col;
}

void TerminalPainter::set_pen(std::string& out, uint8_t attr) {
  if (attr == pen_) return;
  out += "\x1b[0;";
  out += (attr & 0x08) ? '9' : '3';
  out += kPcToAnsi[attr & 0x07];
  out += ";4";
  out += kPcToAnsi[(attr >> 4) & 0x07];
  if (attr & 0x80) out += ";5";
  out += 'm';
  pen_ = attr;
}

std::string TerminalPainter::release(int rows) {
  std::string out = "\x1b[0m";
  out += kShowCursor;
  const int below = std::min(kScreenRows + 1, std::max(rows, 1));
  out += "\x1b[" + std::to_string(below) + ";1H";
  if (below <= kScreenRows) out += "\r\n";
  invalidate();
  return out;
}

void TerminalPainter::invalidate() {
  valid_ = false;
  term_row_ = 0;
  term_col_ = 0;
  pen_ = -1;
  cursor_shown_ = -1;
}

}  // namespace dv::platform
