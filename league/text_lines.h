// The line discipline the league's files share: lines ended by CR LF, each a
// keyword, a blank and a value. Readers are strict: any other line end, a
// missing keyword or a value out of form is a fault with a reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv::league {

// Thrown by a reader that met something out of form; `what` says what.
struct FormFault {
  std::string what;
};

// Hands out the lines of a file's bytes in order.
class LineCursor {
 public:
  explicit LineCursor(std::string_view data) : data_(data) {}
  bool at_end() const { return pos_ >= data_.size(); }
  size_t offset() const { return pos_; }
  int line_number() const { return line_; }

  // The next line without its CR LF. Throws FormFault when no line is left,
  // the line has no CR LF or holds another CR or LF.
  std::string_view next();
  // The value of the next line, which must be `key` alone (value "") or
  // `key`, one blank and the value.
  std::string_view value(std::string_view key);
  // The same when the next line has that keyword; nothing (and nothing
  // consumed) when it has another.
  std::optional<std::string_view> value_if(std::string_view key);

  [[noreturn]] void fault(const std::string& what) const;

 private:
  std::string_view data_;
  size_t pos_ = 0;
  int line_ = 0;
};

// Strict decimal numbers: digits only (a minus sign first where allowed), no
// blanks, no leading zeros, within range. Throw FormFault naming `what`.
uint64_t parse_count(std::string_view text, uint64_t max, const char* what);
int32_t parse_int32(std::string_view text, const char* what);
// A real in plain or exponent form, finite and within the single range.
float parse_real(std::string_view text, const char* what);

// The largest count or number the league's files hold: eighteen digits.
constexpr uint64_t kMaxCount = 999999999999999999ull;
// The count under `key`, at most `max`; out of form, a fault naming the key.
uint64_t count_field(LineCursor& in, std::string_view key, uint64_t max = kMaxCount);
// A real as the league's files write it: nine significant digits, so a
// single reads back exactly, with an upper-case exponent mark.
std::string real_text(float v);

// Appends `key` (and a blank and `value` when it is not empty) and CR LF.
void put_line(std::string& out, std::string_view key, std::string_view value = {});

}  // namespace dv::league
