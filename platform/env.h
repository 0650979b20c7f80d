// Environment variables.
#pragma once

#include <string>

namespace dv::platform {

class Env {
 public:
  virtual ~Env() = default;
  // The value of `name`, or "" when it is not set.
  virtual std::string get(const std::string& name) const = 0;
};

}  // namespace dv::platform
