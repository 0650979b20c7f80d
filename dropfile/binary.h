// Fields of the BBS's binary records: little-endian integers and text padded
// with blanks (or ended by a NUL), read from and written into a byte buffer,
// each field named by where it lies (a Field of a record's layout).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/basic.h"

namespace dv::dropfile::bin {

using Bytes = std::span<uint8_t>;
using CBytes = std::span<const uint8_t>;

// One field of a record: its offset and its size in bytes.
struct Field {
  size_t at;
  size_t size;
};

inline int16_t get16(CBytes r, size_t at) {
  return static_cast<int16_t>(r[at] | (r[at + 1] << 8));
}
inline uint16_t getu16(CBytes r, size_t at) {
  return static_cast<uint16_t>(r[at] | (r[at + 1] << 8));
}
inline int32_t get32(CBytes r, size_t at) {
  uint32_t v = static_cast<uint32_t>(r[at]) | static_cast<uint32_t>(r[at + 1]) << 8 |
               static_cast<uint32_t>(r[at + 2]) << 16 | static_cast<uint32_t>(r[at + 3]) << 24;
  return static_cast<int32_t>(v);
}

// Values too large for a field are held at the field's nearest end.
inline void putu8(Bytes r, size_t at, int64_t v) {
  r[at] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}
inline void put16(Bytes r, size_t at, int64_t v) {
  uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)));
  r[at] = static_cast<uint8_t>(u);
  r[at + 1] = static_cast<uint8_t>(u >> 8);
}
inline void putu16(Bytes r, size_t at, int64_t v) {
  uint16_t u = static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
  r[at] = static_cast<uint8_t>(u);
  r[at + 1] = static_cast<uint8_t>(u >> 8);
}
inline void put32(Bytes r, size_t at, int64_t v) {
  uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(
      std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// The bytes of a text field as they stand.
inline std::string raw(CBytes r, size_t at, size_t size) {
  return std::string(reinterpret_cast<const char*>(r.data() + at), size);
}
// A blank-padded text field without its surrounding blanks.
inline std::string text(CBytes r, size_t at, size_t size) {
  return platform::trim(raw(r, at, size));
}
// A NUL-terminated text field: the text before its first NUL, trimmed (what
// follows the NUL is left-over bytes, not text).
inline std::string ctext(CBytes r, size_t at, size_t size) {
  std::string s = raw(r, at, size);
  return platform::trim(s.substr(0, s.find('\0')));
}
// Puts `value` left-aligned, padded with blanks or cut to the field's size.
inline void put_text(Bytes r, size_t at, size_t size, std::string_view value) {
  for (size_t i = 0; i < size; ++i) r[at + i] = i < value.size() ? value[i] : ' ';
}

// The same, with the field named by its place in a record's layout.
inline uint8_t get8(CBytes r, Field f) { return r[f.at]; }
inline int16_t get16(CBytes r, Field f) { return get16(r, f.at); }
inline int32_t get32(CBytes r, Field f) { return get32(r, f.at); }
inline std::string raw(CBytes r, Field f) { return raw(r, f.at, f.size); }
inline std::string text(CBytes r, Field f) { return text(r, f.at, f.size); }
inline std::string ctext(CBytes r, Field f) { return ctext(r, f.at, f.size); }
inline void putu8(Bytes r, Field f, int64_t v) { putu8(r, f.at, v); }
inline void put16(Bytes r, Field f, int64_t v) { put16(r, f.at, v); }
inline void putu16(Bytes r, Field f, int64_t v) { putu16(r, f.at, v); }
inline void put32(Bytes r, Field f, int64_t v) { put32(r, f.at, v); }
inline void put_text(Bytes r, Field f, std::string_view value) {
  put_text(r, f.at, f.size, value);
}

}  // namespace dv::dropfile::bin
