#include "platform/keydecode.h"

#include <array>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace dv::platform {

namespace {

constexpr uint8_t kEsc = 0x1b;

using namespace pc_key;

// The CP437 byte of a Unicode character, or 0 when CP437 has none.
uint8_t cp437_of(uint32_t code_point) {
  if (code_point == 0 || code_point > 0x10FFFF) return 0;
  return unicode_to_cp437(static_cast<char32_t>(code_point)).value_or(0);
}

bool is_letter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// The first number of a CSI parameter list ("19;2" gives 19); 0 when absent.
int first_param(const std::string& params) {
  int n = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 1000) break;
  }
  return n;
}

// The scan code of the key "ESC [ n ~", or 0 for numbers no key sends.
uint8_t tilde_scan(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return static_cast<uint8_t>(kF1 + (n - 11));
  if (n >= 17 && n <= 21) return static_cast<uint8_t>(kF6 + (n - 17));
  return 0;
}

// The scan code of the cursor keys and F1-F4 by their final letter, or 0.
uint8_t final_scan(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<uint8_t>(kF1 + (final - 'P'));
    default:
      return 0;
  }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::chrono::milliseconds now) {
  expire(now);
  if (bytes.empty()) return;  // nothing new: a pending deadline stays where it was
  for (char c : bytes) byte(static_cast<uint8_t>(c));
  last_ = now;
}

void KeyDecoder::expire(std::chrono::milliseconds now) {
  if (state_ == State::kGround || now < last_ + kEscapeTime) return;
  State was = state_;
  bool bare_csi = state_ == State::kCsi && params_.empty();
  reset();
  if (was == State::kEscape) {
    emit("\x1b");
  } else if (was == State::kSs3) {
    emit_scan(alt('o'));  // the sysop typed Alt-O
  } else if (bare_csi) {
    emit("\x1b");
    emit("[");
  }
  // Longer partial sequences and partial UTF-8 characters are dropped.
}

std::string KeyDecoder::next() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<std::chrono::milliseconds> KeyDecoder::deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return last_ + kEscapeTime;
}

void KeyDecoder::emit(std::string key) { keys_.push_back(std::move(key)); }

void KeyDecoder::emit_scan(uint8_t scan) {
  std::string key(1, '\0');
  key += static_cast<char>(scan);
  emit(std::move(key));
}

void KeyDecoder::byte(uint8_t b) {
  switch (state_) {
    case State::kGround:
      ground(b);
      break;
    case State::kEscape:
      escape(b);
      break;
    case State::kCsi:
      csi(b);
      break;
    case State::kCsiBracket:
      csi_bracket(b);
      break;
    case State::kSs3:
      ss3(b);
      break;
    case State::kUtf8:
      utf8(b);
      break;
  }
}

void KeyDecoder::ground(uint8_t b) {
  bool cr = b == '\r';
  bool swallowed_lf = b == '\n' && after_cr_;
  after_cr_ = cr;
  if (swallowed_lf || b == 0) return;
  if (b == kEsc) {
    state_ = State::kEscape;
  } else if (b == '\r' || b == '\n') {
    emit("\r");
  } else if (b == 0x7f) {
    emit("\b");
  } else if (b < 0x80) {
    emit(std::string(1, static_cast<char>(b)));
  } else if (b >= 0xC2 && b <= 0xF4) {
    utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    code_point_ = b & (0x3F >> utf8_left_);
    state_ = State::kUtf8;
  }
  // Other bytes above 127 are not the start of a UTF-8 character: dropped.
}

void KeyDecoder::escape(uint8_t b) {
  if (b == '[') {
    params_.clear();
    state_ = State::kCsi;
  } else if (b == 'O') {
    state_ = State::kSs3;
  } else if (is_letter(b)) {
    reset();
    emit_scan(kLetter[(b | 0x20) - 'a']);
  } else if (b == kEsc) {
    emit("\x1b");  // the first Escape stands alone; the second may start a sequence
  } else {
    reset();
    emit("\x1b");
    ground(b);
  }
}

void KeyDecoder::csi(uint8_t b) {
  if (b == '[' && params_.empty()) {
    state_ = State::kCsiBracket;
  } else if (b >= 0x20 && b <= 0x3F) {
    // Parameters and intermediates; an overlong list is nothing a key sends.
    if (params_.size() < 16) params_ += static_cast<char>(b);
  } else if (b >= 0x40 && b <= 0x7E) {
    reset();
    finish_csi(static_cast<char>(b));
  } else {
    reset();  // a broken sequence is dropped and the byte taken afresh
    ground(b);
  }
}

void KeyDecoder::finish_csi(char final) {
  if (params_.size() >= 16) return;
  if (!params_.empty() && (params_[0] < '0' || params_[0] > ';')) return;  // private: reports
  int n = first_param(params_);
  uint8_t scan = 0;
  if (final == '~') {
    scan = tilde_scan(n);
  } else if (final == 'Z') {
    scan = kShiftTab;
  } else if (final >= 'P' && final <= 'S') {
    // Modified F1-F4 ("1;2P"); a cursor report ("24;80R") has another first number.
    if (params_.empty() || n == 1) scan = final_scan(final);
  } else {
    scan = final_scan(final);
  }
  if (scan != 0) emit_scan(scan);
}

void KeyDecoder::csi_bracket(uint8_t b) {
  reset();
  if (b >= 'A' && b <= 'E') {
    emit_scan(static_cast<uint8_t>(kF1 + (b - 'A')));  // Linux console F1-F5
  } else if (b < 0x40 || b > 0x7E) {
    ground(b);
  }
}

void KeyDecoder::ss3(uint8_t b) {
  reset();
  if (uint8_t scan = final_scan(static_cast<char>(b)); scan != 0) {
    emit_scan(scan);
  } else if (b == 'M') {
    emit("\r");  // keypad Enter in application mode
  } else if (b >= 'j' && b <= 'y') {
    emit(std::string(1, "*+,-./0123456789"[b - 'j']));  // keypad in application mode
  } else {
    emit_scan(alt('o'));
    ground(b);
  }
}

void KeyDecoder::utf8(uint8_t b) {
  if ((b & 0xC0) != 0x80) {
    reset();
    ground(b);
    return;
  }
  code_point_ = (code_point_ << 6) | (b & 0x3F);
  if (--utf8_left_ > 0) return;
  reset();
  if (uint8_t c = cp437_of(code_point_); c != 0) emit(std::string(1, static_cast<char>(c)));
}

}  // namespace dv::platform
