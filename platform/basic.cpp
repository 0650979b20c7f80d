/*
 * Trims text, changes its case, reads numbers out of it and writes integers back as text. The
 * functions share no state and return new values, so they can be called in any order. Text is
 * handled byte by byte and only ASCII letters change case, so CP437 bytes above 127 pass through
 * as they are. Rounding goes through one template that brings a double into the range of its
 * integer type before the cast.
 */
#include "platform/basic.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dv::platform {

// Only the space character is dropped; a leading tab stays, although val() skips both.
std::string ltrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) { return ltrim(rtrim(s)); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

double val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    num += s[i++];
    digits = true;
  }
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      num += s[i++];
      digits = true;
    }
  }
  // A lone sign or point leaves no digit, so "-" and "." both give 0.
  if (!digits) return 0;
  // strtod knows no D exponent, so either letter is rewritten as e: "1.5D3" is read as "1.5e3",
  // which is 1500.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::string exp = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    size_t k = j;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])) && k - j < 6)
      exp += s[k++];
    // An exponent letter with no digit after it is left out, so "2E" reads as 2.
    if (k > j) num += exp;
  }
  double v = std::strtod(num.c_str(), nullptr);
  // strtod returns infinity on overflow; callers get the largest finite double of the same sign
  // instead.
  if (!std::isfinite(v)) v = v < 0 ? -std::numeric_limits<double>::max()
                                   : std::numeric_limits<double>::max();
  return v;
}

namespace {
template <typename T>
T round_to(double value) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);  // default rounding: halves to even
  // The limits are tested before the cast because casting an out-of-range double is undefined:
  // 40000 gives 32767 as int16_t.
  if (r >= static_cast<double>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  if (r <= static_cast<double>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  return static_cast<T>(r);
}
}  // namespace

int16_t round_int16(double value) { return round_to<int16_t>(value); }
int32_t round_int32(double value) { return round_to<int32_t>(value); }

std::string str(int64_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string two_digits(int value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", value % 100);
  return buf;
}

}  // namespace dv::platform
