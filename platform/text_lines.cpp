/*
 * Walks one position forward over the text to hand out views of its lines, or gathers them as
 * strings of their own.
 */
#include "platform/text_lines.h"

namespace dv::platform {

namespace {
constexpr char kEndOfFile = '\x1A';
}  // namespace

bool TextLines::next(std::string_view& line) {
  const size_t n = text_.size();
  if (pos_ >= n || text_[pos_] == kEndOfFile) return false;
  const size_t start = pos_;
  while (pos_ < n && text_[pos_] != '\r' && text_[pos_] != '\n' && text_[pos_] != kEndOfFile)
    ++pos_;
  line = text_.substr(start, pos_ - start);
  if (pos_ < n && text_[pos_] != kEndOfFile) {
    // CR LF is passed as one end, so "a\r\n\r\nb" gives "a", "" and "b".
    if (text_[pos_] == '\r' && pos_ + 1 < n && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }
  return true;
}

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  TextLines reader(text);
  for (std::string_view line; reader.next(line);) lines.emplace_back(line);
  return lines;
}

}  // namespace dv::platform
