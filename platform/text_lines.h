// The one reader of text files' lines, as a PC program reads them: a line
// ends at CR LF, a lone LF or a lone CR; a DOS end-of-file mark (Ctrl-Z) ends
// the text, within a line too; a last line without its line end still counts.
// What each file does with blanks around a line is its reader's own rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dv::platform {

class TextLines {
 public:
  // REQUIRES: `text` outlives the reader and the lines it hands out.
  explicit TextLines(std::string_view text) : text_(text) {}

  // Sets `line` to the next line without its line end; false, with `line`
  // left as it was, when the text has ended (at its end or at the mark).
  bool next(std::string_view& line);

  // The bytes not read yet: what follows the last line handed out, or the
  // end-of-file mark and what follows it once the reader has met it.
  std::string_view rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Every line of `text`, as TextLines hands them out.
std::vector<std::string> text_lines(std::string_view text);

}  // namespace dv::platform
