// Who speaks for a board: Ed25519 signatures (libsodium) over the bytes of a
// packet or of the coordinator's board list. Keys and signatures are carried
// as upper-case hex text, so every league file stays plain text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv::league {

// A board's public key (32 bytes), written as 64 hex digits.
struct PublicKey {
  std::array<uint8_t, 32> bytes{};
  bool operator==(const PublicKey&) const = default;
};

// A board's secret key: the 32-byte seed the key pair is made from, and the
// pair itself.
struct SecretKey {
  std::array<uint8_t, 32> seed{};
  std::array<uint8_t, 64> pair{};  // as libsodium keeps it: seed, then public key
  PublicKey public_key() const;
};

// The length of a signature's hex text.
inline constexpr size_t kSignatureHex = 128;

// A fresh key pair from the system's random source.
SecretKey new_secret_key();
// The key pair of `seed`.
SecretKey secret_key_from_seed(const std::array<uint8_t, 32>& seed);

// The signature of `message` by `key`, as 128 hex digits.
std::string sign_text(std::string_view message, const SecretKey& key);
// True when `signature_hex` is `key`'s signature of `message`.
bool signature_holds(std::string_view message, std::string_view signature_hex,
                     const PublicKey& key);

// Hex text, upper case, and back (either case; nothing when out of form).
std::string hex_text(const uint8_t* bytes, size_t size);
std::string key_text(const PublicKey& key);
std::optional<PublicKey> parse_key(std::string_view hex);

// The secret key file's text (the seed as hex and CR LF) and back.
std::string secret_key_file_text(const SecretKey& key);
std::optional<SecretKey> parse_secret_key_file(std::string_view text);

}  // namespace dv::league
