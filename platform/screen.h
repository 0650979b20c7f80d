// The PC's 80x25 text screen, as the sysop sees it (screen.cpp: the cells;
// screen_console.cpp: the console device).
//
// The screen is a grid of character-and-attribute cells (CP437 characters, PC
// attributes: foreground in the low nibble, background in bits 4-6, blink in
// bit 7). Text written to the "console device" passes through an ANSI.SYS-level
// interpreter (cursor positioning, colours, erase, line ends scrolling the
// window); the status line and block letters write cells directly. Output is
// confined to a window of rows (1-23 in a session, 1-25 while the status line
// is drawn). A Renderer, when there is one, shows the cells on the sysop's
// terminal; tests read the cells themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dv::platform {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// The 2000 cells row by row, character in the low byte, attribute in the high.
using SavedScreen = std::array<uint16_t, kScreenRows * kScreenCols>;

class Screen;

// Shows a screen somewhere (the sysop's terminal). Called after every change
// (unless a Screen::Hold defers it), so it should only draw what changed.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(const Screen& screen) = 0;
  virtual void bell() = 0;
};

class Screen {
 public:
  // `renderer` may be null (headless); it must outlive the screen.
  explicit Screen(Renderer* renderer = nullptr);

  // Writes bytes to the console device: printable CP437 characters at the
  // cursor in the current attribute, CR, LF (scrolls the window at its bottom
  // row), BS, BEL, TAB, FF, and the ESC [ sequences of an ANSI console driver
  // (H f A B C D s u J K m, with their parameters).
  // As on the PC, a character written in column 80 moves the cursor to the
  // next row at once (scrolling at the window's bottom); other control codes
  // show as their glyphs; FF and ESC [ 2 J clear the window and put the cursor
  // at its top-left; unknown or malformed sequences are dropped.
  void write_console(std::string_view bytes);

  // Direct cell write at (row, col), 1-based; ignores positions off screen.
  void put_cell(int row, int col, uint8_t ch, uint8_t attr);
  // The cell at (row, col); a blank for positions off screen.
  const Cell& cell(int row, int col) const;
  // The characters of row `row` (80 bytes, CP437).
  std::string row_text(int row) const;
  // The 80 cells of row `row` (1 to 25), left to right.
  const Cell* row_cells(int row) const { return &cells_[(row - 1) * kScreenCols]; }
  // A number that changes whenever a cell of row `row` (1 to 25) may have
  // changed, so that a renderer need not look at the rows that did not.
  uint32_t row_version(int row) const { return row_versions_[row - 1]; }

  // Cursor, 1-based, kept within the screen.
  void set_cursor(int row, int col);
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  void show_cursor(bool on);
  bool cursor_shown() const { return cursor_shown_; }

  // The attribute that console writes use.
  void set_attr(uint8_t attr) { attr_ = attr; }
  uint8_t attr() const { return attr_; }

  // Rows that console writes and scrolling are confined to.
  void set_window(int top, int bottom);
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }

  // Fills rows `top` to `bottom` with blanks in `attr`.
  void clear_rows(int top, int bottom, uint8_t attr);

  SavedScreen save() const;
  void restore(const SavedScreen& saved);

  // Sounds the bell on the sysop's terminal.
  void bell();

  // Hands the current cells to the renderer (a no-op when headless, and
  // deferred to the end of the last Hold while one is alive). Every change
  // above already does this by itself.
  void flush();

  // While a Hold lives, changes are not handed to the renderer; when the last
  // one ends the screen is shown once. Use it around many cell writes (block
  // letters, the status line, a restore) so the terminal is drawn once.
  class Hold {
   public:
    explicit Hold(Screen& screen) : screen_(screen) { ++screen_.holds_; }
    ~Hold() {
      if (--screen_.holds_ == 0) screen_.flush();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Screen& screen_;
  };

 private:
  void put_char(uint8_t ch);
  void control(uint8_t ch);
  void line_feed();
  void scroll_window();
  void csi(char final, std::string_view params);
  void sgr(std::string_view params);
  void erase(int row, int from_col, int to_col);
  void changed();
  // A cell to write: its row counts as changed.
  Cell& at(int row, int col) {
    ++row_versions_[row - 1];
    return cells_[(row - 1) * kScreenCols + (col - 1)];
  }

  Renderer* renderer_;
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
  std::array<uint32_t, kScreenRows> row_versions_{};
  int row_ = 1;
  int col_ = 1;
  int saved_row_ = 1;
  int saved_col_ = 1;
  bool cursor_shown_ = true;
  uint8_t attr_ = 0x07;
  int top_ = 1;
  int bottom_ = kScreenRows;
  // Escape-sequence parser state, so that a sequence split across two
  // writes is still understood.
  enum class Parse { kText, kEscape, kCsi } parse_ = Parse::kText;
  std::string params_;
  bool params_overflow_ = false;
  int holds_ = 0;
  Cell blank_{};
};

}  // namespace dv::platform
