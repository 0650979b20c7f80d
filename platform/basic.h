// The text and number functions of the language runtime the game's rules are
// written in: trimming, case, the value of a text and integer text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv::platform {

std::string ltrim(std::string_view s);  // drops leading blanks
std::string rtrim(std::string_view s);  // drops trailing blanks
std::string trim(std::string_view s);
std::string upper(std::string_view s);  // ASCII letters only
std::string lower(std::string_view s);

// The value of the leading numeric part of `s` (leading blanks skipped, an
// optional sign, digits, a decimal point, an exponent with E or D); 0 when
// there is none.
double val(std::string_view s);

// `value` rounded to the nearest whole number, halves to even, saturated to
// the range of the target type.
int16_t round_int16(double value);
int32_t round_int32(double value);

// Integer text with a blank where a minus sign would stand: " 53", "-1".
std::string str(int64_t value);

// The last two digits of `value` (0 or more), a leading zero kept: "05", "93"
// for 1993. Dates and times are written with it.
std::string two_digits(int value);

}  // namespace dv::platform
