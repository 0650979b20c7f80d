/*
 * Reads and writes the CR LF keyword lines that the state and world files are made of. A
 * LineCursor walks the bytes once and hands out views into them, so the bytes must outlive both
 * the cursor and its values. The number parsers throw a fault that has no position; count_field
 * catches it and throws it again through the cursor to add the line and the keyword.
 */
#include "league/text_lines.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dv::league {

std::string_view LineCursor::next() {
  // Counted before any check, so a fault names the line being read, starting from 1.
  ++line_;
  if (at_end()) fault("the data ends early");
  size_t lf = data_.find('\n', pos_);
  // lf == pos_ is a line with nothing before its LF; testing it first keeps data_[lf - 1] from
  // looking before this line.
  if (lf == std::string_view::npos || lf == pos_ || data_[lf - 1] != '\r')
    fault("a line does not end in CR LF");
  std::string_view line = data_.substr(pos_, lf - 1 - pos_);
  if (line.find('\r') != std::string_view::npos) fault("a line holds a lone CR");
  pos_ = lf + 1;
  return line;
}

std::string_view LineCursor::value(std::string_view key) {
  std::string_view line = next();
  if (line == key) return {};
  // The blank is part of the match, so the key SEEN does not accept a line that starts with SEENX.
  if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ' ')
    return line.substr(key.size() + 1);
  fault("expected " + std::string(key));
}

std::optional<std::string_view> LineCursor::value_if(std::string_view key) {
  std::string_view rest = data_.substr(pos_);
  if (rest.substr(0, key.size()) != key) return std::nullopt;
  // A blank or a CR ends a keyword; any other character here means a longer keyword that merely
  // starts the same.
  if (rest.size() > key.size() && rest[key.size()] != ' ' && rest[key.size()] != '\r')
    return std::nullopt;
  return value(key);
}

void LineCursor::fault(const std::string& what) const {
  throw FormFault{"line " + std::to_string(line_) + ": " + what};
}

namespace {

[[noreturn]] void bad(const char* what) { throw FormFault{std::string("bad ") + what}; }

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

uint64_t parse_count(std::string_view text, uint64_t max, const char* what) {
  // Nineteen digits reach at most 9999999999999999999, which still fits in 64 bits.
  if (!all_digits(text) || text.size() > 19 || (text.size() > 1 && text[0] == '0')) bad(what);
  uint64_t v = 0;
  for (char c : text) {
    uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests whether v * 10 + d would pass max without computing it. With max 10, "11" reaches v 1
    // and d 1, and (10 - 1) / 10 is 0, so it is refused; "10" passes, as 1 is not above 10 / 10.
    if (v > (max - d) / 10) bad(what);
    v = v * 10 + d;
  }
  return v;
}

int32_t parse_int32(std::string_view text, const char* what) {
  bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  if (negative && digits == "0") bad(what);
  // The negative side reaches one further. Its value is negated in 64 bits, because 2147483648
  // does not fit an int32_t.
  uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  uint64_t v = parse_count(digits, limit, what);
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
}

// The form is checked by hand because strtod alone would also take leading blanks, hex, "inf" and
// "nan".
float parse_real(std::string_view text, const char* what) {
  // Sign, digits with at most one point, an optional exponent.
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > 40) bad(what);
  if (i < text.size()) {
    if (text[i] != 'E') bad(what);
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == start || i - start > 3 || i != text.size()) bad(what);
  }
  std::string s(text);
  errno = 0;
  double v = std::strtod(s.c_str(), nullptr);
  // Must come before the cast: converting a double outside float's range is undefined.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) bad(what);
  return static_cast<float>(v);
}

void put_line(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  if (!value.empty()) {
    out += ' ';
    out += value;
  }
  out += "\r\n";
}

uint64_t count_field(LineCursor& in, std::string_view key, uint64_t max) {
  try {
    return parse_count(in.value(key), max, "number");
  } catch (const FormFault& f) {
    in.fault(f.what + " in " + std::string(key));
  }
}

std::string real_text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  std::string s = buf;
  // parse_real accepts only E, so 1e+10 has to be written as 1E+10 to be read back.
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

}  // namespace dv::league
