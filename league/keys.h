// The board's key pair in the game directory: LEAGUE.KEY, the secret key,
// readable by the board's user only, and LEAGUE.PUB, the public key the
// sysop gives the league's coordinator.
#pragma once

#include <string>

#include "league/config.h"
#include "league/signing.h"
#include "platform/files.h"

namespace dv::league {

inline constexpr const char* kSecretKeyFile = "LEAGUE.KEY";
inline constexpr const char* kPublicKeyFile = "LEAGUE.PUB";

// Makes a new key pair: LEAGUE.KEY at `secret_path` (owner-only, never over
// an existing one) and LEAGUE.PUB through `files`. Returns the public key's
// text. Throws ConfigError when LEAGUE.KEY exists or cannot be written.
std::string make_keys(platform::Files& files, const std::string& secret_path);

// The secret key at `secret_path`. Throws ConfigError when it is missing,
// others may read it, or it is out of form.
SecretKey load_secret_key(const std::string& secret_path);

}  // namespace dv::league
