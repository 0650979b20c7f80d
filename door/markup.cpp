/*
 * Builds the coloured bytes and the plain text of one message side by side. render puts the base
 * colour in front, then finds pairs of equal markers in the coloured string; rewrite_span replaces
 * each pair in place while the plain string loses its markers. ASCIIMSG must strip the modifier
 * groups from the plain string before that loop starts.
 */
#include "door/markup.h"

#include <cstring>

namespace dv::door {

namespace {

const char kEsc = '\x1b';
const char kMarkers[] = "@^|{}~`";

// The bright colour a marker selects.
int marker_colour(char marker) {
  switch (marker) {
    case '@':
      return 11;
    case '^':
      return 12;
    case '|':
      return 13;
    case '{':
      return 14;
    case '}':
      return 15;
    case '~':
      return 9;
    default:
      return 10;  // '`'
  }
}

// strchr also finds the terminating zero, so a zero byte in the text has to be ruled out first.
bool is_marker(char c) { return c != '\0' && std::strchr(kMarkers, c) != nullptr; }
bool is_modifier(char c) { return c == '*' || c == '%'; }

// Deletes the first occurrence of `c` from `text`, if there is one.
void erase_first(std::string& text, char c) {
  size_t at = text.find(c);
  if (at != std::string::npos) text.erase(at, 1);
}

// Rewrites the span whose markers stand at 0-based indexes i and j of `u`.
void rewrite_span(std::string& u, size_t i, size_t j, int fg, int bg, int blink, int mode) {
  bool dim = false;
  bool span_blink = false;
  size_t prefix_len = i;
  // Both modifiers are tested before one alone; otherwise "%*@" would only dim and leave its "%"
  // on screen as text.
  if (i >= 2 &&
      ((u[i - 2] == '%' && u[i - 1] == '*') || (u[i - 2] == '*' && u[i - 1] == '%'))) {
    dim = span_blink = true;
    prefix_len = i - 2;
  } else if (i >= 1 && u[i - 1] == '*') {
    dim = true;
    prefix_len = i - 1;
  } else if (i >= 1 && u[i - 1] == '%') {
    span_blink = true;
    prefix_len = i - 1;
  }
  // Markers select 9 to 15, so dimming gives the dark colour of the same hue, 1 to 7: "*@" makes
  // 11 into 3.
  int k = marker_colour(u[i]) - (dim ? 8 : 0);
  std::string segment = colour_sequence(k, bg, mode) + u.substr(i + 1, j - i - 1);
  if (span_blink) make_blink(segment, k, bg, mode);
  std::string tail = colour_sequence(fg, bg, mode) + u.substr(j + 1);
  if (blink) make_blink(tail, fg, bg, mode);
  // Sequences starting with 1 or 5 do not clear earlier attributes; without the reset a blinking
  // span would blink on into a bright tail.
  const std::string reset = std::string(1, kEsc) + "[0m";
  u = u.substr(0, prefix_len) + reset + segment + reset + tail;
}

}  // namespace

std::string foreground_part(int fg, int mode) {
  static const char* const kParts[] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;",
                                       "[0;35;", "[0;33;", "[0;37;", "[1;30;", "[1;34;",
                                       "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;"};
  const char* part = (mode != 0 && fg >= 0 && fg <= 14) ? kParts[fg] : "[1;37;";
  return std::string(1, kEsc) + part;
}

std::string background_part(int bg, int mode) {
  static const char* const kParts[] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};
  return (mode != 0 && bg >= 1 && bg <= 7) ? kParts[bg] : "40m";
}

std::string colour_sequence(int fg, int bg, int mode) {
  return foreground_part(fg, mode) + background_part(bg, mode);
}

void make_blink(std::string& coloured, int fg, int bg, int mode) {
  if (fg >= 8) {
    coloured = colour_sequence(fg, bg, mode) + coloured;
    // Each sequence is 10 bytes with its intensity digit at index 2, so index 12 belongs to the
    // second copy: (12, 0) starts with 1;31;40 and then 5;31;40.
    coloured[12] = '5';
  } else {
    coloured[2] = '5';
  }
}

std::string ASCIIMSG(std::string text, int start) {
  auto group3 = [&](size_t p) {
    return p + 2 < text.size() && is_modifier(text[p]) && is_modifier(text[p + 1]) &&
           text[p] != text[p + 1] && is_marker(text[p + 2]);
  };
  auto group2 = [&](size_t p) {
    return p + 1 < text.size() && is_modifier(text[p]) && is_marker(text[p + 1]);
  };
  const size_t length = text.size();
  for (size_t p = start < 1 ? 0 : static_cast<size_t>(start - 1); p < length; ++p) {
    // A two-character group that slides into p here is still caught by the next test: "%*@*}x"
    // becomes "x".
    if (group3(p)) text.erase(p, 3);
    if (group2(p)) text.erase(p, 2);
  }
  return text;
}

Rendering render(const std::string& text, int fg, int bg, int blink, int markup, int mode) {
  Rendering r;
  r.coloured = colour_sequence(fg, bg, mode) + text;
  if (blink) make_blink(r.coloured, fg, bg, mode);
  r.plain = text;
  if (!markup) return r;
  if (text.find_first_of("*%") != std::string::npos) r.plain = ASCIIMSG(r.plain, 1);
  std::string& u = r.coloured;
  size_t from = 0;  // index where the search for an opening marker starts
  for (;;) {
    size_t i = u.find_first_of(kMarkers, from);
    if (i == std::string::npos) break;
    // After a rewrite this index lies inside the inserted reset, which holds no marker, so the
    // text of the span is searched for further pairs too. A marker without a partner stays as
    // text.
    from = i + 1;
    size_t j = u.find(u[i], i + 1);
    if (j == std::string::npos) continue;
    char marker = u[i];
    rewrite_span(u, i, j, fg, bg, blink, mode);
    // ASCIIMSG has already taken the opening marker of a modified span: "*@hi@" is "hi@" here, and
    // the second call finds nothing.
    erase_first(r.plain, marker);
    erase_first(r.plain, marker);
  }
  return r;
}

}  // namespace dv::door
