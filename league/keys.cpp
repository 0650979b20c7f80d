/*
 * Makes the board's signing key pair and loads the secret half back when it is needed. The secret
 * is stored first and the public text only once that has worked, so no public key is handed out
 * for a secret that was not kept. Refusals become ConfigErrors worded for the sysop.
 */
#include "league/keys.h"

#include <cerrno>
#include <cstring>

#include "platform/secret_file.h"

namespace dv::league {

std::string make_keys(platform::Files& files, const std::string& secret_path) {
  const SecretKey key = new_secret_key();
  const int err = platform::write_secret_file(secret_path, secret_key_file_text(key));
  // An existing file has its own remedy, so it is told apart from the other errno values, which go
  // through strerror.
  if (err == EEXIST)
    throw ConfigError{std::string(kSecretKeyFile) +
                      " exists already: this board has its key pair (remove it first to make "
                      "a new one, and give the coordinator the new public key)"};
  if (err != 0)
    throw ConfigError{std::string(kSecretKeyFile) +
                      " cannot be written: " + std::strerror(err)};
  const std::string text = key_text(key.public_key());
  files.replace(kPublicKeyFile, text + "\r\n");
  return text;
}

SecretKey load_secret_key(const std::string& secret_path) {
  std::string text;
  switch (platform::read_secret_file(secret_path, text)) {
    case platform::SecretRead::kOk:
      break;
    case platform::SecretRead::kMissing:
      throw ConfigError{std::string(kSecretKeyFile) +
                        " is missing: make the board's keys with dvleague keygen"};
    case platform::SecretRead::kOthersMayRead:
      throw ConfigError{std::string(kSecretKeyFile) +
                        " may be read or written by others than its owner; it is not used "
                        "(chmod 600 it, and if others read it make new keys)"};
    case platform::SecretRead::kUnreadable:
      throw ConfigError{std::string(kSecretKeyFile) + " cannot be read"};
  }
  // Reached only after kOk, as each other result above throws.
  std::optional<SecretKey> key = parse_secret_key_file(text);
  if (!key) throw ConfigError{std::string(kSecretKeyFile) + " is out of form"};
  return *key;
}

}  // namespace dv::league
