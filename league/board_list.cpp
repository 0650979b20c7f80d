/*
 * Writes board lists as signed text, reads them back, and turns the coordinator's plain text of
 * boards into records. The encoder and read_body share one fixed order of lines, so a change to
 * one needs the same change in the other. Decoding checks the size, splits off the signature,
 * tests it and then parses the body; a fault on the way comes back as a reason in the result. Both
 * readers take a board's words through read_board_words, which stores ids in upper case.
 */
#include "league/board_list.h"

#include "league/records.h"
#include "league/text_lines.h"
#include "platform/basic.h"

namespace dv::league {

namespace {

constexpr std::string_view kMagic = "DVLEAGUE-BOARDS 1";

// "ID KEY" or "ID KEY HUB"; false when out of form.
bool read_board_words(std::string_view text, ListedBoard& b) {
  size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return false;
  std::string_view id = text.substr(0, blank), rest = text.substr(blank + 1);
  std::string_view key = rest, flag;
  size_t second = rest.find(' ');
  if (second != std::string_view::npos) {
    key = rest.substr(0, second);
    flag = rest.substr(second + 1);
  }
  // Nothing is written to b until the id, key and flag have all passed, so a refused line leaves
  // it untouched. The flag must be exactly "HUB" here; parse_board_lines brings other letter cases
  // to that form first.
  std::optional<PublicKey> k = parse_key(key);
  if (!valid_board_id(id) || !k || (!flag.empty() && flag != "HUB")) return false;
  b.id = platform::upper(id);
  b.key = *k;
  b.hub = !flag.empty();
  return true;
}

BoardList read_body(LineCursor& in) {
  BoardList l;
  if (in.next() != kMagic) in.fault("not a board list of version 1");
  std::string_view name = in.value("LEAGUE");
  if (!valid_name(name)) in.fault("bad league name");
  l.league = std::string(name);
  l.game = count_field(in, "GAME");
  l.issue = count_field(in, "ISSUE");
  if (l.game == 0 || l.issue == 0) in.fault("a game or issue of 0");
  std::string_view time = in.value("TIME");
  if (!valid_time(time)) in.fault("bad time");
  l.time = std::string(time);
  const uint64_t n = count_field(in, "BOARDS");
  // The count is held to the limit before the loop relies on it, so a huge number in the text
  // cannot drive the reading.
  if (n > kMaxBoards) in.fault("too many boards");
  for (uint64_t i = 0; i < n; ++i) {
    ListedBoard b;
    if (!read_board_words(in.value("BOARD"), b)) in.fault("bad BOARD line");
    // The id is already in upper case, so "alpha" after "ALPHA" is caught as a repeat.
    if (l.find(b.id)) in.fault("board " + b.id + " is listed twice");
    l.boards.push_back(b);
  }
  return l;
}

}  // namespace

const ListedBoard* BoardList::find(std::string_view id) const {
  const std::string want = platform::upper(id);
  for (const ListedBoard& b : boards)
    if (b.id == want) return &b;
  return nullptr;
}

std::string encode_board_list(const BoardList& l, const SecretKey& key) {
  std::string out;
  put_line(out, kMagic);
  put_line(out, "LEAGUE", l.league);
  put_line(out, "GAME", std::to_string(l.game));
  put_line(out, "ISSUE", std::to_string(l.issue));
  put_line(out, "TIME", l.time);
  put_line(out, "BOARDS", std::to_string(l.boards.size()));
  for (const ListedBoard& b : l.boards)
    put_line(out, "BOARD", b.id + " " + key_text(b.key) + (b.hub ? " HUB" : ""));
  // The signature covers the text built so far, from the first line to the last BOARD line, so it
  // must be added last.
  put_line(out, "SIGNED", sign_text(out, key));
  return out;
}

DecodedList decode_board_list(std::string_view bytes, const PublicKey& key) {
  DecodedList d;
  std::string_view body;
  std::string signature;
  if (bytes.size() > kMaxPacketBytes || !split_signature(bytes, body, signature)) {
    d.reason = "no closing signature line (cut short?)";
    return d;
  }
  // The signature first: nothing of a list the coordinator did not sign is read.
  if (!signature_holds(body, signature, key)) {
    d.reason = "not signed by the league's coordinator";
    return d;
  }
  try {
    LineCursor in(body);
    d.list = read_body(in);
    // A list with lines left over is already stored in d.list when this fault is raised, so
    // callers must test ok before using it.
    if (!in.at_end()) in.fault("more lines than the count says");
    d.ok = true;
  } catch (const FormFault& f) {
    d.reason = f.what;
  }
  return d;
}

std::optional<std::vector<ListedBoard>> parse_board_lines(std::string_view text,
                                                          std::string& what) {
  std::vector<ListedBoard> boards;
  int n = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view raw = text.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string line = platform::trim(raw);
    start = end + 1;
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // coordinator's text.
    ++n;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // Blanks between the words may be several.
    std::string one;
    for (char c : line)
      if (c != ' ' || (!one.empty() && one.back() != ' ')) one += c == '\t' ? ' ' : c;
    ListedBoard b;
    size_t last = one.rfind(' ');
    // With "alpha KEY hub", the last word is replaced by "HUB". A line of one word has no blank,
    // stays as it is and is refused below.
    if (last != std::string::npos && platform::upper(one.substr(last + 1)) == "HUB")
      one = one.substr(0, last) + " HUB";
    if (!read_board_words(one, b)) {
      what = "line " + std::to_string(n) +
             ": a board is its id (1 to 8 letters or digits), its public key (64 hex digits) "
             "and optionally HUB";
      return std::nullopt;
    }
    for (const ListedBoard& other : boards) {
      if (other.id == b.id) {
        what = "line " + std::to_string(n) + ": board " + b.id + " is listed twice";
        return std::nullopt;
      }
      if (other.key == b.key) {
        what = "line " + std::to_string(n) + ": boards " + other.id + " and " + b.id +
               " have the same key";
        return std::nullopt;
      }
    }
    boards.push_back(b);
  }
  if (boards.empty()) {
    what = "no board listed";
    return std::nullopt;
  }
  // read_body refuses a list above the same limit, so a longer one must not get as far as being
  // signed.
  if (boards.size() > kMaxBoards) {
    what = "more than " + std::to_string(kMaxBoards) + " boards";
    return std::nullopt;
  }
  return boards;
}

}  // namespace dv::league
