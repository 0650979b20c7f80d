// The game's data files: one field per line, records of a fixed number of
// lines, CR LF line ends (a lone LF is read as a line end too).
//
// A text field is its whole line after the leading blanks, so commas and
// quotation marks are ordinary characters and can never split or shift a
// record; a numeric field is the number at the start of its line. The door
// and the utility share this code, so both read text the same way.
#include "game/data/datafiles.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "game/data/file_names.h"
#include "game/data/numtext.h"
#include "platform/basic.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace dv::game {

namespace {

using platform::Error;

// Hands out the lines of a file's bytes one by one.
class LineReader {
 public:
  explicit LineReader(std::string_view data, size_t from = 0) : data_(data), pos_(from) {}
  bool at_end() const { return pos_ >= data_.size(); }
  // Where the next line begins.
  size_t position() const { return pos_; }
  // The bytes not read yet.
  std::string_view rest() const { return data_.substr(pos_); }

  // The next line without its line end; false when no data is left.
  bool line(std::string& out) {
    if (at_end()) return false;
    size_t start = pos_;
    size_t lf = data_.find('\n', start);
    size_t end = lf == std::string_view::npos ? data_.size() : lf;
    pos_ = lf == std::string_view::npos ? data_.size() : lf + 1;
    if (end > start && data_[end - 1] == '\r') --end;
    out.assign(data_.substr(start, end - start));
    return true;
  }

  bool text(std::string& field) {
    std::string l;
    if (!line(l)) return false;
    field = platform::ltrim(l);
    return true;
  }
  bool single(float& field) {
    std::string l;
    if (!line(l)) return false;
    field = read_single(l);
    return true;
  }
  bool integer(int32_t& field) {
    std::string l;
    if (!line(l)) return false;
    field = read_integer(l);
    return true;
  }

 private:
  std::string_view data_;
  size_t pos_;
};

bool read_god(LineReader& r, God& g) {
  return r.text(g.UNAME) && r.text(g.GNAME) && r.integer(g.FOLLOWER) && r.single(g.MIRACLE) &&
         r.single(g.ENERGY) && r.single(g.RESPECT) && r.text(g.ENEMY) && r.text(g.ALLY) &&
         r.text(g.CONDITION) && r.text(g.FGOD) && r.single(g.FPOWER) && r.single(g.FDEFENSE) &&
         r.single(g.FIQ);
}

bool read_message(LineReader& r, Message& m) {
  if (!r.text(m.FROMGOD) || !r.text(m.TOGOD)) return false;
  for (int i = 1; i <= 5; ++i)
    if (!r.text(m.LINE[i])) return false;
  return true;
}

bool read_miracle(LineReader& r, Miracle& m) {
  return r.text(m.MNAME) && r.single(m.MPOWER) && r.single(m.MDEFENSE) && r.single(m.MEFFICIENCY);
}

// Reads records into slots 1.. until the data ends: the record being read when
// the data ran out counts. Returns false when the reading stopped inside a
// record or found no data at all.
template <typename Record, size_t N, typename ReadFn>
bool read_records(std::string_view data, std::array<Record, N>& slots, float& count,
                  std::string& tail, ReadFn read) {
  LineReader r(data);
  int n = 0;
  bool complete = true;
  do {
    ++n;
    if (!read(r, slots[n])) {
      complete = false;
      break;
    }
  } while (!r.at_end() && n < static_cast<int>(N) - 1);
  count = static_cast<float>(n);
  tail.assign(r.rest());
  return complete;
}

// A DOS end-of-file mark (Ctrl-Z) ends a file's data: editors and tools of
// the PC world leave one after the last line, and what follows it is no part
// of the file.
constexpr char kEndOfFile = '\x1a';

// The file's bytes up to its end-of-file mark; false when it does not exist.
// A file that exists but cannot be read is an error rather than an empty
// table, so that a later rewrite cannot replace it.
bool read_data(platform::Files& files, const char* name, std::string& data) {
  const platform::FileResult read = files.read(name, data);
  if (read) {
    size_t mark = data.find(kEndOfFile);
    if (mark != std::string::npos) data.resize(mark);
    return true;
  }
  if (files.exists(name))
    throw platform::RuntimeError(Error::kPathFileAccessError, 0, name, read.reason());
  data.clear();
  return false;
}

// Writers never let a line end into a field, so a record keeps its lines.
void put_text(std::string& out, const std::string& text) {
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  out += "\r\n";
}

void put_single(std::string& out, float v, NumberStyle style) {
  out += single_text(v);
  if (style == NumberStyle::kPrinted) out += ' ';
  out += "\r\n";
}

void put_integer(std::string& out, int32_t v, NumberStyle style) {
  out += integer_text(v);
  if (style == NumberStyle::kPrinted) out += ' ';
  out += "\r\n";
}

void put_message(std::string& out, const Message& m) {
  put_text(out, m.FROMGOD);
  put_text(out, m.TOGOD);
  for (int i = 1; i <= 5; ++i) put_text(out, m.LINE[i]);
}

int slots_used(float count, int capacity) {
  if (!(count > 0)) return 0;
  return count > static_cast<float>(capacity) ? capacity : static_cast<int>(count);
}

}  // namespace

void load_miracles(platform::Files& files, MiracleTable& t) {
  std::string data;
  if (!read_data(files, kMiraclesFile, data))
    throw platform::RuntimeError(Error::kFileNotFound, 0, kMiraclesFile, ENOENT);
  LineReader r(data);
  for (int k = 1; k <= kMiracles; ++k)
    if (!read_miracle(r, t.slot[k])) throw platform::RuntimeError(Error::kInputPastEnd, 0, kMiraclesFile);
}

void save_miracles(platform::Files& files, const MiracleTable& t, NumberStyle style) {
  std::string out;
  for (int k = 1; k <= kMiracles; ++k) {
    const Miracle& m = t.slot[k];
    put_text(out, m.MNAME);
    put_single(out, m.MPOWER, style);
    put_single(out, m.MDEFENSE, style);
    put_single(out, m.MEFFICIENCY, style);
  }
  files.replace(kMiraclesFile, out);
}

bool load_players(platform::Files& files, PlayerTable& t) {
  std::string data;
  t.unloaded_tail.clear();
  if (!read_data(files, kPlayersFile, data)) {
    t.USERS = 0;
    return false;
  }
  return read_records(data, t.slot, t.USERS, t.unloaded_tail, read_god);
}

void save_players(platform::Files& files, const PlayerTable& t, NumberStyle style) {
  std::string out;
  for (int i = 1, n = slots_used(t.USERS, kPlayerSlots); i <= n; ++i) {
    const God& g = t.slot[i];
    put_text(out, g.UNAME);
    put_text(out, g.GNAME);
    put_integer(out, g.FOLLOWER, style);
    put_single(out, g.MIRACLE, style);
    put_single(out, g.ENERGY, style);
    put_single(out, g.RESPECT, style);
    put_text(out, g.ENEMY);
    put_text(out, g.ALLY);
    put_text(out, g.CONDITION);
    put_text(out, g.FGOD);
    put_single(out, g.FPOWER, style);
    put_single(out, g.FDEFENSE, style);
    put_single(out, g.FIQ, style);
  }
  out += t.unloaded_tail;
  files.replace(kPlayersFile, out);
}

bool load_messages(platform::Files& files, MessageTable& t) {
  std::string data;
  t.unloaded_tail.clear();
  if (!read_data(files, kMessagesFile, data)) {
    t.CHK = 0;
    return false;
  }
  return read_records(data, t.slot, t.CHK, t.unloaded_tail, read_message);
}

void save_messages(platform::Files& files, const MessageTable& t) {
  std::string out;
  for (int i = 1, n = slots_used(t.CHK, kMessageSlots); i <= n; ++i) put_message(out, t.slot[i]);
  out += t.unloaded_tail;
  files.replace(kMessagesFile, out);
}

void append_message(platform::Files& files, const Message& m) {
  append_messages(files, {m});
}

void append_messages(platform::Files& files, const std::vector<Message>& letters) {
  std::string old;
  const bool exists = files.read(kMessagesFile, old).ok();
  const size_t mark = exists ? old.find(kEndOfFile) : std::string::npos;
  if (mark != std::string::npos) old.resize(mark);
  std::string out;
  // A file whose last line lost its line end (an editor's doing) gets one
  // first, so the new record starts on a line of its own.
  if (!old.empty() && old.back() != '\n') out += "\r\n";
  for (const Message& m : letters) put_message(out, m);
  if (mark != std::string::npos) {
    // The letters go where the data ends, over the end-of-file mark, or the
    // readers would stop before them. The file is replaced whole for that.
    files.replace(kMessagesFile, old + out);
    return;
  }
  if (auto appended = files.append(kMessagesFile, out); !appended)
    throw platform::RuntimeError(Error::kPathFileAccessError, 0, kMessagesFile,
                                 appended.reason());
}

std::string messages_appended(std::string old, const std::vector<Message>& letters) {
  const size_t mark = old.find(kEndOfFile);
  if (mark != std::string::npos) old.resize(mark);
  if (!old.empty() && old.back() != '\n') old += "\r\n";
  for (const Message& m : letters) put_message(old, m);
  return old;
}

bool MessageFile::load(platform::Files& files) {
  data_.clear();
  starts_.clear();
  erased_.clear();
  tail_ = 0;
  if (!read_data(files, kMessagesFile, data_)) return false;
  // The records as read_records counts them: the record being read when
  // the data ran out counts.
  LineReader r(data_);
  Message scratch;
  bool complete = true;
  do {
    starts_.push_back(r.position());
    scratch = Message{};
    if (!read_message(r, scratch)) {
      complete = false;
      break;
    }
  } while (!r.at_end() && count() < kMessageSlots);
  tail_ = r.position();
  erased_.assign(starts_.size(), false);
  return complete;
}

Message MessageFile::letter(int k) const {
  Message m;
  LineReader r(data_, starts_[static_cast<size_t>(k - 1)]);
  read_message(r, m);
  if (erased_[static_cast<size_t>(k - 1)]) m.TOGOD.clear();
  return m;
}

void MessageFile::save(platform::Files& files) const {
  // Sized first, so that the base is not copied as the text grows.
  size_t size = data_.size() - std::min(tail_, data_.size());
  for (int k = 1; k <= count(); ++k) {
    const Message m = letter(k);
    size += m.FROMGOD.size() + m.TOGOD.size() + 7 * 2;
    for (int i = 1; i <= 5; ++i) size += m.LINE[i].size();
  }
  std::string out;
  out.reserve(size);
  for (int k = 1; k <= count(); ++k) put_message(out, letter(k));
  out.append(data_, std::min(tail_, data_.size()));
  files.replace(kMessagesFile, out);
}

}  // namespace dv::game
