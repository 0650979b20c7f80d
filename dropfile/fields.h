// Lines of a line-oriented drop file bound to session fields, so that a format
// is mostly a table: a text line is stored as read and written back as held,
// a number line is read by the number rule and written as decimal text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "dropfile/session.h"

namespace dv::dropfile {

struct LineField {
  int line;  // 1-based
  std::variant<std::string DoorSession::*, int16_t DoorSession::*, int32_t DoorSession::*>
      field;
};

// Stores line `f.line` of `lines` into each field of `table`.
void read_fields(DoorSession& s, const std::vector<std::string>& lines,
                 std::span<const LineField> table);

// Puts each field of `table` into its line of `lines` (REQUIRES: lines is
// long enough for every line of the table).
void write_fields(const DoorSession& s, std::vector<std::string>& lines,
                  std::span<const LineField> table);

}  // namespace dv::dropfile
