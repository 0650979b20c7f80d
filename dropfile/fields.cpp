/*
 * Walks a table of line bindings in either direction between text lines and the session. The
 * member pointer type held in a row decides whether the line moves as text or passes through the
 * 16-bit or 32-bit number conversion.
 */
#include "dropfile/fields.h"

#include "dropfile/rules.h"

namespace dv::dropfile {

void read_fields(DoorSession& s, const std::vector<std::string>& lines,
                 std::span<const LineField> table) {
  for (const LineField& f : table) {
    const std::string& text = lines.at(static_cast<size_t>(f.line - 1));
    if (auto t = std::get_if<std::string DoorSession::*>(&f.field)) s.** t = text;
    if (auto n = std::get_if<int16_t DoorSession::*>(&f.field)) s.** n = number16(text);
    if (auto n = std::get_if<int32_t DoorSession::*>(&f.field)) s.** n = number32(text);
  }
}

void write_fields(const DoorSession& s, std::vector<std::string>& lines,
                  std::span<const LineField> table) {
  for (const LineField& f : table) {
    std::string& out = lines.at(static_cast<size_t>(f.line - 1));
    if (auto t = std::get_if<std::string DoorSession::*>(&f.field)) out = s.**t;
    if (auto n = std::get_if<int16_t DoorSession::*>(&f.field)) out = num(s.**n);
    if (auto n = std::get_if<int32_t DoorSession::*>(&f.field)) out = num(s.**n);
  }
}

}  // namespace dv::dropfile
