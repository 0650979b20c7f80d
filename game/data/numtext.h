// Number text: how numbers are written in the game's files and on screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv::game {

// A blank before non-negative values, then the digits: " 1000", "-1".
std::string integer_text(int64_t value);
// A single-precision value in the shortest form of 7 significant digits:
// " 5", " 1.5", " .25", "-.5", " 1E+07".
std::string single_text(float value);
// Reads a number as the files hold it (with or without the leading blank,
// with a trailing blank, in exponent form).
float read_single(std::string_view text);
// Reads a whole number the same way, rounded to 32 bits with halves to even
// and saturated at the range's ends.
int32_t read_integer(std::string_view text);

}  // namespace dv::game
