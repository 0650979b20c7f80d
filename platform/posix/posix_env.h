// The process environment.
#pragma once

#include <string>

#include "platform/env.h"

namespace dv::platform::posix {

class PosixEnv : public Env {
 public:
  // The value of `name` in the environment, or "" when it is not set.
  std::string get(const std::string& name) const override;
};

}  // namespace dv::platform::posix
