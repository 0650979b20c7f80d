// The console device: an ANSI console driver's interpretation of the bytes
// the door writes to the local screen.
#include <algorithm>
#include <vector>

#include "platform/screen.h"

namespace dv::platform {

namespace {

constexpr uint8_t kEsc = 0x1B;
// Longest parameter text kept; longer (hostile or broken) sequences are still
// consumed to their final byte, their parameters ignored.
constexpr size_t kMaxParams = 32;

// ANSI colour order (black red green yellow blue magenta cyan white) to the
// PC's (black blue green cyan red magenta brown white).
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The numbers of a parameter text "a;b;c"; an empty field is -1.
std::vector<int> parse_numbers(std::string_view params) {
  // "5;;12" gives 5, -1, 12, and an empty text gives a single -1, so the result has at least one
  // element.
  std::vector<int> out;
  int value = -1;
  for (char c : params) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
    } else if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing, and also keeps the cursor sums in
      // csi() small.
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 9999);
    }
  }
  out.push_back(value);
  return out;
}

// Parameter `i`, or `fallback` when missing, empty or (when `zero_is_default`) 0.
int param(const std::vector<int>& numbers, size_t i, int fallback,
          bool zero_is_default = true) {
  // The -1 of an empty field is handled here, so callers see only the fallback or a number that
  // was really sent.
  if (i >= numbers.size() || numbers[i] < 0) return fallback;
  if (zero_is_default && numbers[i] == 0) return fallback;
  return numbers[i];
}

}  // namespace

void Screen::write_console(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    // The state lives in the object, so a sequence may begin in one call and end in a later one.
    switch (parse_) {
      case Parse::kText:
        if (b == kEsc) {
          parse_ = Parse::kEscape;
        } else {
          put_char(b);
        }
        break;
      case Parse::kEscape:
        if (b == '[') {
          parse_ = Parse::kCsi;
          params_.clear();
          params_overflow_ = false;
        } else if (b == kEsc) {
          // A second ESC starts afresh.
        } else if (b >= 0x20 && b <= 0x7E) {
          parse_ = Parse::kText;  // a two-byte escape: swallowed
        } else {
          parse_ = Parse::kText;  // a lone ESC: dropped, the byte is text
          put_char(b);
        }
        break;
      case Parse::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          parse_ = Parse::kText;
          // An overflowed sequence is dropped whole, since acting on its first 32 parameter bytes
          // could give a different command.
          if (!params_overflow_) csi(static_cast<char>(b), params_);
        } else if (b >= 0x20 && b <= 0x3F) {
          if (params_.size() < kMaxParams) {
            params_.push_back(static_cast<char>(b));
          } else {
            params_overflow_ = true;
          }
        } else if (b == kEsc) {
          // An ESC inside a sequence abandons it and starts another; the old parameters are
          // cleared when the next '[' arrives.
          parse_ = Parse::kEscape;
        } else {
          parse_ = Parse::kText;  // broken sequence: abandoned, the byte is text
          put_char(b);
        }
        break;
    }
  }
  // One notification for the whole text. The helpers below write through at() and do not notify,
  // so the screen is not rendered for each byte.
  changed();
}

void Screen::put_char(uint8_t ch) {
  switch (ch) {
    case '\r':
    case '\n':
    case '\b':
    case '\a':
    case '\t':
    case '\f':
      control(ch);
      return;
    default:
      break;  // other control codes show as their glyphs
  }
  // at() is unchecked, so this relies on every cursor move keeping row_ and col_ within the
  // screen.
  at(row_, col_) = Cell{ch, attr_};
  if (col_ < kScreenCols) {
    ++col_;
  } else {
    col_ = 1;
    line_feed();
  }
}

void Screen::control(uint8_t ch) {
  switch (ch) {
    case '\r':
      col_ = 1;
      break;
    case '\n':
      line_feed();
      break;
    case '\b':
      col_ = std::max(col_ - 1, 1);
      break;
    case '\a':
      bell();
      break;
    case '\t':
      // Moves to the next of columns 1, 9, 17 and so on without blanking the cells passed: 8 goes
      // to 9, 9 to 17, and 73 would reach 81 but stops at 80.
      col_ = std::min((col_ - 1) / 8 * 8 + 9, kScreenCols);
      break;
    case '\f':
      for (int row = top_; row <= bottom_; ++row) erase(row, 1, kScreenCols);
      row_ = top_;
      col_ = 1;
      break;
    default:
      break;
  }
}

void Screen::line_feed() {
  // Only the window's exact bottom row scrolls. A cursor placed below the window moves down to the
  // screen's last row and stays there.
  if (row_ == bottom_) {
    scroll_window();
  } else if (row_ < kScreenRows) {
    ++row_;
  }
}

void Screen::scroll_window() {
  // Copies from the top down, so each row is read before it is overwritten. A window of one row
  // skips the loop and is just blanked.
  for (int row = top_; row < bottom_; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) at(row, col) = at(row + 1, col);
  }
  erase(bottom_, 1, kScreenCols);
}

void Screen::erase(int row, int from_col, int to_col) {
  for (int col = std::max(from_col, 1); col <= std::min(to_col, kScreenCols); ++col) {
    at(row, col) = Cell{' ', attr_};
  }
}

void Screen::csi(char final, std::string_view params) {
  // Parameters must begin with a digit, ':' or ';'. A sequence such as ESC[?25l begins with '?'
  // and changes nothing.
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return;  // private: ignored
  const std::vector<int> n = parse_numbers(params);
  switch (final) {
    case 'H':
    case 'f':
      // Positions count from the screen's top and may lie outside the window. ESC[5H goes to row
      // 5, column 1, as the missing column falls back to 1.
      row_ = std::clamp(param(n, 0, 1), 1, kScreenRows);
      col_ = std::clamp(param(n, 1, 1), 1, kScreenCols);
      break;
    case 'A':
      // A count of 0 is taken as 1, here and in the other three moves, which stop at the screen's
      // edge and never scroll.
      row_ = std::max(row_ - param(n, 0, 1), 1);
      break;
    case 'B':
      row_ = std::min(row_ + param(n, 0, 1), kScreenRows);
      break;
    case 'C':
      col_ = std::min(col_ + param(n, 0, 1), kScreenCols);
      break;
    case 'D':
      col_ = std::max(col_ - param(n, 0, 1), 1);
      break;
    case 's':
      saved_row_ = row_;
      saved_col_ = col_;
      break;
    case 'u':
      row_ = saved_row_;
      col_ = saved_col_;
      break;
    case 'J': {
      // Here 0 is a mode of its own, so it is not replaced by a default; a missing parameter also
      // means mode 0.
      const int mode = param(n, 0, 0, false);
      if (mode == 2) {
        for (int row = top_; row <= bottom_; ++row) erase(row, 1, kScreenCols);
        row_ = top_;
        col_ = 1;
      } else if (mode == 0) {
        // Clears from the cursor to the end of its row, then the rows below it down to the
        // window's bottom. The cursor stays put.
        erase(row_, col_, kScreenCols);
        for (int row = row_ + 1; row <= bottom_; ++row) erase(row, 1, kScreenCols);
      } else if (mode == 1) {
        for (int row = top_; row < row_; ++row) erase(row, 1, kScreenCols);
        erase(row_, 1, col_);
      }
      break;
    }
    case 'K': {
      const int mode = param(n, 0, 0, false);
      if (mode == 0) erase(row_, col_, kScreenCols);
      if (mode == 1) erase(row_, 1, col_);
      if (mode == 2) erase(row_, 1, kScreenCols);
      break;
    }
    case 'm':
      sgr(params);
      break;
    default:
      break;  // unknown: swallowed
  }
}

void Screen::sgr(std::string_view params) {
  // Codes apply from left to right, each on the result of the one before: "0;1;31" takes the
  // attribute to 0x07, then 0x0F, then 0x0C.
  for (int code : parse_numbers(params)) {
    // An empty field counts as 0, so ESC[m resets the attribute.
    if (code < 0) code = 0;
    if (code == 0) {
      attr_ = 0x07;
    } else if (code == 1) {
      attr_ |= 0x08;
    } else if (code == 5) {
      attr_ |= 0x80;
    } else if (code == 7) {
      // Swaps the two three-bit colours and leaves the bright and blink bits in place: 0x1E
      // becomes 0x69.
      attr_ =
          static_cast<uint8_t>((attr_ & 0x88) | ((attr_ & 0x07) << 4) | ((attr_ >> 4) & 0x07));
    } else if (code == 8) {
      // Gives the foreground the background's colour and drops the bright bit, so the text cannot
      // be seen: 0x1E becomes 0x11.
      attr_ = static_cast<uint8_t>((attr_ & 0xF0) | ((attr_ >> 4) & 0x07));
    } else if (code == 22) {
      attr_ &= ~0x08;
    } else if (code == 25) {
      attr_ &= ~0x80;
    } else if (code >= 30 && code <= 37) {
      // The bright bit is kept, so code 31 turns 0x0F into 0x0C.
      attr_ = static_cast<uint8_t>((attr_ & ~0x07) | kAnsiToPc[code - 30]);
    } else if (code == 39) {
      attr_ = static_cast<uint8_t>((attr_ & ~0x07) | 0x07);
    } else if (code >= 40 && code <= 47) {
      // The mask spares bit 7, so blink survives a new background: code 44 turns 0x07 into 0x17.
      attr_ = static_cast<uint8_t>((attr_ & ~0x70) | (kAnsiToPc[code - 40] << 4));
    } else if (code == 49) {
      attr_ &= ~0x70;
    }
  }
}

}  // namespace dv::platform
