/*
 * Checks how KeyDecoder turns terminal bytes into keys, with every time passed in as an argument,
 * so no test has to sleep. A table pairs byte sequences with the keys they must give. Each one
 * goes to a fresh decoder in pieces, whatever is still pending is expired, and the queue is
 * drained, so the result must not depend on how reads cut the bytes. The later tests cover time
 * and order: an unfinished sequence resolves at its deadline, or when the next bytes come too late
 * to belong to it.
 */
#include "platform/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testing/fakes.h"

namespace dv::platform {
namespace {

using std::chrono::milliseconds;
using testing::visible;

// An extended key is two characters, a zero byte and then the scan code: ext(0x48) is 00 48. The
// zero comes from the count constructor because a plain "\0" literal would convert to an empty
// string.
std::string ext(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// `keys` holds one string per key, in the order they come out. An empty list means the bytes must
// be swallowed without giving a key.
struct Case {
  std::string bytes;
  std::vector<std::string> keys;
};

// Every sequence the sysop's terminal may send for one key, and what it means.
const std::vector<Case>& cases() {
  // Some literals are split in two because a hex escape takes in all the hex digits that follow
  // it: "\x1ba" would not be ESC and then a. The row that starts with a zero byte passes its
  // length, or the string would end before the k.
  static const std::vector<Case> k = {
      {"\x1b[A", {ext(0x48)}},
      {"\x1b[B", {ext(0x50)}},
      {"\x1b[C", {ext(0x4D)}},
      {"\x1b[D", {ext(0x4B)}},
      {"\x1bOA", {ext(0x48)}},
      {"\x1bOB", {ext(0x50)}},
      {"\x1bOC", {ext(0x4D)}},
      {"\x1bOD", {ext(0x4B)}},
      {"\x1b[1;5A", {ext(0x48)}},
      {"\x1b[H", {ext(0x47)}},
      {"\x1b[1~", {ext(0x47)}},
      {"\x1bOH", {ext(0x47)}},
      {"\x1b[7~", {ext(0x47)}},
      {"\x1b[F", {ext(0x4F)}},
      {"\x1b[4~", {ext(0x4F)}},
      {"\x1bOF", {ext(0x4F)}},
      {"\x1b[8~", {ext(0x4F)}},
      {"\x1b[5~", {ext(0x49)}},
      {"\x1b[6~", {ext(0x51)}},
      {"\x1b[2~", {ext(0x52)}},
      {"\x1b[3~", {ext(0x53)}},
      {"\x1bOP", {ext(0x3B)}},
      {"\x1bOQ", {ext(0x3C)}},
      {"\x1bOR", {ext(0x3D)}},
      {"\x1bOS", {ext(0x3E)}},
      {"\x1b[11~", {ext(0x3B)}},
      {"\x1b[12~", {ext(0x3C)}},
      {"\x1b[13~", {ext(0x3D)}},
      {"\x1b[14~", {ext(0x3E)}},
      {"\x1b[15~", {ext(0x3F)}},
      {"\x1b[17~", {ext(0x40)}},
      {"\x1b[18~", {ext(0x41)}},
      {"\x1b[19~", {ext(0x42)}},
      {"\x1b[20~", {ext(0x43)}},
      {"\x1b[21~", {ext(0x44)}},
      {"\x1b[19;2~", {ext(0x42)}},
      {"\x1b[1;2R", {ext(0x3D)}},
      {"\x1b[[A", {ext(0x3B)}},
      {"\x1b[[B", {ext(0x3C)}},
      {"\x1b[[C", {ext(0x3D)}},
      {"\x1b[[D", {ext(0x3E)}},
      {"\x1b[[E", {ext(0x3F)}},
      {"\x1bx", {ext(0x2D)}},
      {"\x1bX", {ext(0x2D)}},
      {"\x1bn", {ext(0x31)}},
      {"\x1b"
       "a",
       {ext(0x1E)}},
      {"\x1bq", {ext(0x10)}},
      {"\x1bz", {ext(0x2C)}},
      {"\x1bm", {ext(0x32)}},
      {"\x1b[Z", {ext(0x0F)}},
      {"\x7f", {"\b"}},
      {"\b", {"\b"}},
      {"\r", {"\r"}},
      {"\n", {"\r"}},
      {"\r\n", {"\r"}},
      {"\r\r", {"\r", "\r"}},
      {"a\n", {"a", "\r"}},
      {"\xc3\xa9", {"\x82"}},
      {"\xe2\x95\x90", {"\xCD"}},
      {"\xe2\x82\xac", {}},
      {"\xf0\x9f\x98\x80x", {"x"}},
      {"\x1bOM", {"\r"}},
      {"\x1bOp", {"0"}},
      {"\x1b\x1b[A", {"\x1b", ext(0x48)}},
      {"\x1b"
       "1",
       {"\x1b", "1"}},           // Alt with a digit: Escape, then the digit
      {"\x1b[24;80R", {}},       // a cursor report, not F3
      {"\x1b[?1;2c", {}},        // a device attributes answer
      {"\x1b[99~", {}},          // unknown: dropped
      {"\x1b[1\x03", {"\x03"}},  // a broken sequence gives way to the byte that broke it
      {std::string("\0k", 2), {"k"}},
      {"\x80"
       "k",
       {"k"}},  // a stray continuation byte
  };
  return k;
}

// Tests has_key() before each next(), since next() on an empty queue returns an empty string
// rather than failing.
std::vector<std::string> drain(KeyDecoder& d) {
  std::vector<std::string> out;
  while (d.has_key()) out.push_back(d.next());
  return out;
}

// The brackets keep key boundaries in the compared text, so two separate CR keys differ from one
// key holding two CRs.
std::string show(const std::vector<std::string>& keys) {
  std::string s;
  for (const auto& k : keys) s += "[" + visible(k) + "]";
  return s;
}

// Feeds `bytes` in pieces cut at `cuts`, all at one instant, then lets any
// deadline pass.
std::vector<std::string> decode(const std::string& bytes, const std::vector<size_t>& cuts) {
  // The cuts must ascend and lie within `bytes`, because `cut - from` is unsigned. For the three
  // bytes of ESC [ A, cuts {1, 2} feed ESC, then [, then A.
  KeyDecoder d;
  size_t from = 0;
  for (size_t cut : cuts) {
    d.feed(std::string_view(bytes).substr(from, cut - from), milliseconds(1000));
    from = cut;
  }
  // Feeds what follows the last cut, or the whole input when there are no cuts.
  d.feed(std::string_view(bytes).substr(from), milliseconds(1000));
  // This is exactly the deadline of anything left pending at 1000 ms. Without it a trailing lone
  // Escape would not yet be a key when the queue is drained.
  d.expire(milliseconds(1000) + KeyDecoder::kEscapeTime);
  return drain(d);
}

TEST(KeyDecoder, EverySequenceWholeByteByByteAndSplitAnywhere) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(visible(c.bytes));
    EXPECT_EQ(show(decode(c.bytes, {})), show(c.keys)) << "whole";
    // Cuts at 1 to size - 1 make each piece one byte long. A one-byte input gets no cuts and
    // simply repeats the whole case.
    std::vector<size_t> every;
    for (size_t i = 1; i < c.bytes.size(); ++i) every.push_back(i);
    EXPECT_EQ(show(decode(c.bytes, every)), show(c.keys)) << "byte by byte";
    for (size_t i = 1; i < c.bytes.size(); ++i)
      EXPECT_EQ(show(decode(c.bytes, {i})), show(c.keys)) << "split at " << i;
  }
}

TEST(KeyDecoder, LoneEscapeResolvesAtItsDeadline) {
  KeyDecoder d;
  d.feed("\x1b", milliseconds(100));
  d.feed("", milliseconds(120));  // an empty read does not postpone it
  EXPECT_FALSE(d.has_key());
  ASSERT_TRUE(d.deadline().has_value());
  // The deadline counts from the Escape at 100 ms, not from the empty read at 120 ms.
  EXPECT_EQ(*d.deadline(), milliseconds(100) + KeyDecoder::kEscapeTime);
  // One millisecond short leaves the Escape pending, while reaching the deadline releases it: the
  // bound is inclusive.
  d.expire(*d.deadline() - milliseconds(1));
  EXPECT_FALSE(d.has_key());
  d.expire(*d.deadline());
  EXPECT_EQ(d.next(), "\x1b");
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, StalledSequencesResolveWhenTheNextBytesComeLate) {
  struct Late {
    std::string first, later;
    std::vector<std::string> keys;
  };
  // Each row would decode differently if its halves arrived together: ESC O A at once is the up
  // arrow, but with the pause it is Alt-O and a plain A.
  const std::vector<Late> table = {
      {"\x1b", "x", {"\x1b", "x"}},        // Escape, then a plain x
      {"\x1bO", "A", {ext(0x18), "A"}},    // Alt-O, then A
      {"\x1b[", "A", {"\x1b", "[", "A"}},  // Escape and [ typed by hand
      {"\x1b[1", "~", {"~"}},              // a stalled sequence is dropped
      {"\xc3", "\xa9", {}},                // so is half a character
  };
  for (const Late& l : table) {
    SCOPED_TRACE(visible(l.first + l.later));
    KeyDecoder d;
    d.feed(l.first, milliseconds(0));
    // Arrives exactly at the deadline with no expire() call before it, so feed() itself has to
    // resolve the old bytes before it takes the new ones.
    d.feed(l.later, KeyDecoder::kEscapeTime);
    EXPECT_EQ(show(drain(d)), show(l.keys));
  }
}

TEST(KeyDecoder, KeysQueueInOrderAndComeOutOneAtATime) {
  KeyDecoder d;
  d.feed("ab\x1b[A\r", milliseconds(0));
  EXPECT_EQ(d.next(), "a");
  EXPECT_EQ(d.next(), "b");
  EXPECT_EQ(d.next(), ext(0x48));
  EXPECT_EQ(d.next(), "\r");
  // An empty string marks the drained queue.
  EXPECT_EQ(d.next(), "");
}

}  // namespace
}  // namespace dv::platform
