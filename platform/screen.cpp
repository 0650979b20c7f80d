// The virtual screen's cells, cursor, window and save/restore. The console
// interpreter lives in screen_console.cpp.
#include "platform/screen.h"

#include <algorithm>

namespace dv::platform {

namespace {

bool on_screen(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

}  // namespace

Screen::Screen(Renderer* renderer) : renderer_(renderer) {}

void Screen::put_cell(int row, int col, uint8_t ch, uint8_t attr) {
  if (!on_screen(row, col)) return;
  at(row, col) = Cell{ch, attr};
  changed();
}

const Cell& Screen::cell(int row, int col) const {
  // The reference is to a member, so it stays valid after the call even for a position off screen.
  if (!on_screen(row, col)) return blank_;
  return cells_[(row - 1) * kScreenCols + (col - 1)];
}

std::string Screen::row_text(int row) const {
  std::string text(kScreenCols, ' ');
  for (int col = 1; col <= kScreenCols; ++col)
    text[col - 1] = static_cast<char>(cell(row, col).ch);
  return text;
}

void Screen::set_cursor(int row, int col) {
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
  changed();
}

void Screen::show_cursor(bool on) {
  cursor_shown_ = on;
  changed();
}

void Screen::set_window(int top, int bottom) {
  top_ = std::clamp(top, 1, kScreenRows);
  // The bottom is clamped from the new top, so the window keeps at least one row: set_window(10,
  // 5) gives rows 10 to 10.
  bottom_ = std::clamp(bottom, top_, kScreenRows);
}

void Screen::clear_rows(int top, int bottom, uint8_t attr) {
  // Clipping comes first because at() indexes without a check; rows 0 to 30 become 1 to 25, and a
  // top below the bottom fills nothing.
  top = std::max(top, 1);
  bottom = std::min(bottom, kScreenRows);
  for (int row = top; row <= bottom; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) at(row, col) = Cell{' ', attr};
  }
  changed();
}

SavedScreen Screen::save() const {
  SavedScreen saved{};
  for (size_t i = 0; i < cells_.size(); ++i) {
    // Character 0x41 with attribute 0x1F packs to 0x1F41; restore() splits it the same way.
    saved[i] = static_cast<uint16_t>(cells_[i].ch | (cells_[i].attr << 8));
  }
  return saved;
}

void Screen::restore(const SavedScreen& saved) {
  for (size_t i = 0; i < cells_.size(); ++i) {
    cells_[i] =
        Cell{static_cast<uint8_t>(saved[i] & 0xFF), static_cast<uint8_t>(saved[i] >> 8)};
  }
  // The loop above writes cells_ directly, bypassing at(), so every row's version is raised here;
  // otherwise a renderer that compares versions would skip the restored rows.
  for (uint32_t& version : row_versions_) ++version;
  changed();
}

void Screen::bell() {
  if (renderer_ != nullptr) renderer_->bell();
}

void Screen::flush() {
  // Hold's destructor lowers the count before it calls this, so the last one to end gets through.
  if (renderer_ != nullptr && holds_ == 0) renderer_->render(*this);
}

void Screen::changed() {
  if (holds_ == 0) flush();
}

}  // namespace dv::platform
