/*
 * Looks variables up with getenv(), turning its null into an empty string.
 */
#include "platform/posix/posix_env.h"

#include <cstdlib>

namespace dv::platform::posix {

std::string PosixEnv::get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

}  // namespace dv::platform::posix
