/*
 * Makes, stores and checks Ed25519 signatures, with keys and signatures handed around as hex text.
 * A new key starts as random seed bytes and takes the same path through secret_key_from_seed as a
 * seed read back from a key file, so the file needs to hold the seed alone. Whichever path makes a
 * key, signs or verifies passes through ready() before its first libsodium call.
 */
#include "league/signing.h"

#include <sodium.h>

#include <cstdlib>

namespace dv::league {

namespace {

// libsodium must be set up once before its first use; it picks its fastest
// code for the machine there.
void ready() {
  // The initialiser of a local static runs once, even when several threads call at the same time.
  static const bool done = [] {
    if (sodium_init() < 0) std::abort();  // no random source: nothing safe can be done
    return true;
  }();
  (void)done;
}

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

template <size_t N>
bool parse_hex(std::string_view hex, std::array<uint8_t, N>& out) {
  // The exact length is checked first, so the loop can't read past the text and an odd digit is
  // refused.
  if (hex.size() != 2 * N) return false;
  for (size_t i = 0; i < N; ++i) {
    int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "7F" gives hi 7 and lo 15, so 7 * 16 + 15 = 127. When a later digit is bad, the earlier
    // bytes of out stay written, so callers use out only on true.
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

}  // namespace

PublicKey SecretKey::public_key() const {
  PublicKey k;
  // The public half sits in bytes 32 to 63 of the pair, after the seed.
  for (size_t i = 0; i < k.bytes.size(); ++i) k.bytes[i] = pair[32 + i];
  return k;
}

SecretKey secret_key_from_seed(const std::array<uint8_t, 32>& seed) {
  ready();
  SecretKey k;
  k.seed = seed;
  std::array<uint8_t, 32> pub{};
  crypto_sign_seed_keypair(pub.data(), k.pair.data(), seed.data());
  return k;
}

SecretKey new_secret_key() {
  ready();
  std::array<uint8_t, 32> seed{};
  randombytes_buf(seed.data(), seed.size());
  SecretKey k = secret_key_from_seed(seed);
  sodium_memzero(seed.data(), seed.size());
  return k;
}

std::string sign_text(std::string_view message, const SecretKey& key) {
  ready();
  std::array<uint8_t, crypto_sign_BYTES> sig{};
  crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const uint8_t*>(message.data()),
                       message.size(), key.pair.data());
  return hex_text(sig.data(), sig.size());
}

bool signature_holds(std::string_view message, std::string_view signature_hex,
                     const PublicKey& key) {
  ready();
  std::array<uint8_t, crypto_sign_BYTES> sig{};
  // Malformed hex counts as a signature that does not hold, not as an error of its own.
  if (!parse_hex(signature_hex, sig)) return false;
  return crypto_sign_verify_detached(sig.data(),
                                     reinterpret_cast<const uint8_t*>(message.data()),
                                     message.size(), key.bytes.data()) == 0;
}

std::string hex_text(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(2 * size);
  for (size_t i = 0; i < size; ++i) {
    // High half first, the order parse_hex reads: byte 0xA3 becomes "A3".
    s += kDigits[bytes[i] >> 4];
    s += kDigits[bytes[i] & 15];
  }
  return s;
}

std::string key_text(const PublicKey& key) {
  return hex_text(key.bytes.data(), key.bytes.size());
}

std::optional<PublicKey> parse_key(std::string_view hex) {
  PublicKey k;
  if (!parse_hex(hex, k.bytes)) return std::nullopt;
  return k;
}

std::string secret_key_file_text(const SecretKey& key) {
  return hex_text(key.seed.data(), key.seed.size()) + "\r\n";
}

// Line ends are stripped only at the end, so a file with LF or with no line end is read too; a
// blank left over fails the length check.
std::optional<SecretKey> parse_secret_key_file(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::array<uint8_t, 32> seed{};
  if (!parse_hex(text, seed)) return std::nullopt;
  SecretKey k = secret_key_from_seed(seed);
  sodium_memzero(seed.data(), seed.size());
  return k;
}

}  // namespace dv::league
