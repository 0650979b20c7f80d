/*
 * Checks the CP437 tables and converters in both directions. The glyph table is compared with
 * iconv, then each glyph is mapped back to its code, and last come whole strings and the
 * byte-by-byte decoder. Two views of the low codes are kept apart: as a screen cell they are
 * pictures, while in text they stay control characters.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace dv::platform {
namespace {

// The C library's own code-page table, as an independent check of ours.
std::string iconv_from_cp437(uint8_t code) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  // iconv_open reports failure as -1 cast to its handle type. The empty string passes that on, and
  // the test below checks for it once before its loop.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  size_t inleft = 1, outleft = sizeof out;
  iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  // iconv moves outp past what it wrote, so the result is the span from out to outp, with no NUL
  // needed.
  return std::string(out, outp);
}

TEST(Cp437Test, UpperHalfAgreesWithTheCLibrary) {
  ASSERT_FALSE(iconv_from_cp437(0xCD).empty()) << "no CP437 table in this C library";
  // Codes below 0x20, and 0x7F, are left out because iconv gives control characters for them where
  // the glyph table gives pictures.
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code == 0x7F) continue;
    EXPECT_EQ(cp437_glyph_utf8(static_cast<uint8_t>(code)), iconv_from_cp437(code))
        << "code " << code;
  }
}

TEST(Cp437Test, ControlCodesShowAsGlyphsInCells) {
  const struct {
    uint8_t code;
    const char* utf8;
  } cases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x02, "\u263B"}, {0x03, "\u2665"},
      {0x07, "\u2022"}, {0x0A, "\u25D9"}, {0x0D, "\u266A"}, {0x18, "\u2191"},
      {0x1B, "\u2190"}, {0x1F, "\u25BC"}, {0x7F, "\u2302"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph_utf8(c.code), c.utf8) << int(c.code);
}

TEST(Cp437Test, EveryGlyphMapsBack) {
  // Starts at 1 because code 0 shows as a blank, as 0x20 does, and a blank can map back to only
  // one of them.
  for (int code = 1; code <= 0xFF; ++code) {
    EXPECT_EQ(unicode_to_cp437(cp437_glyph(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(unicode_to_cp437(U'\0'), 0);
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), std::nullopt);
}

TEST(Cp437Test, TextKeepsControls) {
  // Code 01 stays a control here although its glyph is a smiley; escape sequences and line ends
  // must pass through unchanged.
  EXPECT_EQ(cp437_to_utf8("\x1b[1mA\xCD\r\n\x01"), "\x1b[1mA\u2550\r\n\x01");
}

TEST(Cp437Test, Utf8ToCp437) {
  // A byte that can never start a character, such as C0 or F5, gives its own "?", and so does the
  // continuation after it. A sequence with a possible start is refused as a whole: E0 80 80 gives
  // one "?". The byte that cuts a character off is not lost, so C3 followed by A gives "?A".
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ascii and controls", "Ab\r\n\x1b", "Ab\r\n\x1b"},
      {"double rule", "\u2550", "\xCD"},
      {"smiley glyph", "\u263A", "\x01"},
      {"accented", "caf\u00E9", "caf\x82"},
      {"no PC form", "\u20AC1", "?1"},
      {"four-byte form", "\U0001F600x", "?x"},
      {"stray continuation",
       "\x80"
       "A",
       "?A"},
      {"overlong two-byte", "\xC0\x80", "??"},
      {"overlong three-byte", "\xE0\x80\x80", "?"},
      {"surrogate", "\xED\xA0\x80", "?"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?"},
      {"never-used byte", "\xF5\x80", "??"},
      {"cut off by ascii",
       "\xC3"
       "A",
       "?A"},
      {"cut off by a new start", "\xE2\x95\xC3\xA9", "?\x82"},
      {"cut off at the end", "\xE2\x95", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437(c.in), c.out) << c.name;
}

TEST(Cp437Test, DecoderWaitsForTheWholeCharacter) {
  Utf8ToCp437 d;
  std::string out;
  d.feed(0xE2, out);
  d.feed(0x95, out);
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(out, "");
  d.feed(0x90, out);
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(out, "\xCD");
}

}  // namespace
}  // namespace dv::platform
