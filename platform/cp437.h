// The PC character set (code page 437) and Unicode: what the sysop's terminal
// is sent for a screen cell, and what a UTF-8 keyboard or caller means in the
// bytes the game works with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv::platform {

// The character a PC screen shows in a cell holding `code`: 0x01-0x1F and
// 0x7F as their graphic glyphs, 0x00 as a blank.
char32_t cp437_glyph(uint8_t code);

// Appends the UTF-8 form of `cp` to `out` (U+FFFD for a surrogate or a value
// beyond U+10FFFF).
void append_utf8(std::string& out, char32_t cp);

// The UTF-8 form of the glyph a screen cell holding `code` shows.
std::string cp437_glyph_utf8(uint8_t code);

// CP437 text as UTF-8; control codes (below 0x20, and 0x7F) stay controls.
std::string cp437_to_utf8(std::string_view text);

// The CP437 code of `cp`, or nothing when the PC has no such character.
// U+0000-U+007F map to themselves; the glyphs of 0x01-0x1F and 0x7F map to
// those codes.
std::optional<uint8_t> unicode_to_cp437(char32_t cp);

// Turns a stream of UTF-8 bytes into CP437 bytes as they arrive, so that a
// character split across reads still comes out whole. A malformed sequence
// (stray continuation byte, overlong form, surrogate, cut-off sequence) and a
// character without a CP437 form each come out as one '?'.
class Utf8ToCp437 {
 public:
  // Takes one byte; appends to `out` the CP437 bytes it completes.
  void feed(uint8_t byte, std::string& out);
  // True while a multi-byte character is incomplete.
  bool pending() const { return need_ > 0; }
  // Ends the stream: an incomplete character comes out as '?'.
  void finish(std::string& out);

 private:
  void start(uint8_t byte, std::string& out);
  void begin(char32_t bits, char32_t min, int continuation_bytes);
  char32_t cp_ = 0;
  char32_t min_ = 0;
  int need_ = 0;
};

// Whole UTF-8 text as CP437 (see Utf8ToCp437).
std::string utf8_to_cp437(std::string_view text);

}  // namespace dv::platform
