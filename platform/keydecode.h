// Decoding what a sysop's terminal sends (xterm-compatible terminals and the
// Linux console) into PC key strings: one character, or for an extended key a
// zero byte followed by the PC scan code ("\0H" is the up arrow).
//
// The decoder is a state machine fed with whatever bytes a read returned, so a
// sequence split across reads is still one key. An Escape that is not followed
// by the rest of a sequence within kEscapeTime resolves to the Escape key.
//
// Keys decoded: the cursor keys, Home, End, Page Up/Down, Insert, Delete,
// F1-F12 in their xterm, VT and Linux console forms (modifiers ignored),
// Shift-Tab, the keypad in application mode, and Alt-letters (ESC and a
// letter, either case) with their PC scan codes. Translations besides: DEL
// (127, what terminals send for the Backspace key) becomes Backspace 8; CR and
// a lone LF become Enter 13 (an LF straight after a CR is dropped); UTF-8
// characters become their CP437 byte (characters outside CP437 are dropped);
// NUL is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace dv::platform {

class KeyDecoder {
 public:
  // How long a partly received sequence may wait for its next byte.
  static constexpr std::chrono::milliseconds kEscapeTime{50};

  // Takes the bytes received at monotonic time `now`; completed keys are
  // queued. A partial sequence whose deadline has passed resolves first.
  void feed(std::string_view bytes, std::chrono::milliseconds now);
  // Resolves a partly received sequence whose deadline is at or before `now`.
  void expire(std::chrono::milliseconds now);
  // Removes and returns the next completed key, or "" when none is queued.
  std::string next();
  bool has_key() const { return !keys_.empty(); }
  // While a sequence is partly received, the time at which expire() resolves it.
  std::optional<std::chrono::milliseconds> deadline() const;

 private:
  enum class State { kGround, kEscape, kCsi, kCsiBracket, kSs3, kUtf8 };
  void byte(uint8_t b);
  void ground(uint8_t b);
  void escape(uint8_t b);
  void csi(uint8_t b);
  void csi_bracket(uint8_t b);
  void ss3(uint8_t b);
  void utf8(uint8_t b);
  void finish_csi(char final);
  void emit(std::string key);
  void emit_scan(uint8_t scan);
  void reset() { state_ = State::kGround; }

  State state_ = State::kGround;
  std::string params_;                 // parameter and intermediate bytes of a CSI sequence
  uint32_t code_point_ = 0;            // UTF-8 character being assembled
  int utf8_left_ = 0;                  // continuation bytes still expected
  bool after_cr_ = false;              // the previous byte was a CR
  std::chrono::milliseconds last_{0};  // when the partial sequence last grew
  std::deque<std::string> keys_;
};

}  // namespace dv::platform
