#include "game/data/numtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/basic.h"

namespace dv::game {

namespace {

// Values whose integral part needs more digits than this, or whose magnitude
// is below one hundredth, are written in exponent form.
constexpr int kDigits = 7;
constexpr int kSmallestExponent = -2;  // 0.01 is still written as ".01"

// The seven significant digits of |value| (trailing zeros dropped) and the
// decimal exponent of the first of them.
void significant_digits(float value, std::string& digits, int& exponent) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, std::fabs(static_cast<double>(value)));
  // buf is "d.dddddde+XX"
  digits.assign(1, buf[0]);
  const char* p = buf + 2;
  while (*p != 'e') digits += *p++;
  exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string exponent_form(const std::string& digits, int exponent) {
  std::string out = digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buf;
}

std::string fixed_form(const std::string& digits, int exponent) {
  if (exponent < 0) return "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string integer_text(int64_t value) { return platform::str(value); }

std::string single_text(float value) {
  if (std::isnan(value) || value == 0) return " 0";
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  std::string digits;
  int exponent = 0;
  significant_digits(value, digits, exponent);
  std::string body = (exponent >= kDigits || exponent < kSmallestExponent)
                         ? exponent_form(digits, exponent)
                         : fixed_form(digits, exponent);
  return (value < 0 ? "-" : " ") + body;
}

float read_single(std::string_view text) {
  double v = platform::val(text);
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

int32_t read_integer(std::string_view text) {
  return platform::round_int32(platform::val(text));
}

}  // namespace dv::game
