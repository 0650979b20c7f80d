// The sysop terminal's key decoder.
//
// The input is a list of reads: a header byte (low four bits: the read's
// length; high four bits: the gap before it in steps of 8 ms, so gaps reach
// past the Escape time) and the bytes read. Checked: every key is one
// character or a zero byte and a scan code; no partial sequence outlives its
// deadline; the same reads arriving at one instant decode as the whole input
// fed at once, so a split read never changes a key.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "platform/keydecode.h"

namespace {

using dv::platform::KeyDecoder;
using std::chrono::milliseconds;

struct Read {
  milliseconds gap;
  std::string bytes;
};

std::vector<Read> reads_of(std::string_view in) {
  std::vector<Read> reads;
  size_t i = 0;
  while (i < in.size()) {
    const auto header = static_cast<uint8_t>(in[i++]);
    const size_t n = std::min<size_t>(header & 0x0F, in.size() - i);
    reads.push_back({milliseconds((header >> 4) * 8), std::string(in.substr(i, n))});
    i += n;
  }
  return reads;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "dvfuzz: key decoder: %s\n", what);
  std::abort();
}

std::vector<std::string> drain(KeyDecoder& k) {
  std::vector<std::string> keys;
  while (k.has_key()) {
    std::string key = k.next();
    const bool plain = key.size() == 1 && key[0] != '\0';
    const bool extended = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
    if (!plain && !extended) fail("a key that is neither a character nor a scan code");
    keys.push_back(std::move(key));
  }
  return keys;
}

void timed(const std::vector<Read>& reads) {
  KeyDecoder k;
  milliseconds now{0};
  for (const Read& r : reads) {
    now += r.gap;
    k.feed(r.bytes, now);
    drain(k);
    k.expire(now);
    if (auto due = k.deadline(); due && *due <= now)
      fail("a partial sequence outlived its deadline");
  }
  k.expire(now + KeyDecoder::kEscapeTime);
  if (k.deadline()) fail("a partial sequence survived the Escape time");
  drain(k);
}

void split_against_whole(const std::vector<Read>& reads) {
  KeyDecoder split, whole;
  std::string all;
  for (const Read& r : reads) {
    split.feed(r.bytes, milliseconds{0});
    all += r.bytes;
  }
  whole.feed(all, milliseconds{0});
  if (drain(split) != drain(whole) || split.deadline() != whole.deadline())
    fail("reads split at one instant decode differently from the whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Read> reads = reads_of(dv::fuzz::as_text(data, size));
  timed(reads);
  split_against_whole(reads);
  return 0;
}
