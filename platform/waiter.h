// Waiting for input without using the processor.
#pragma once

#include <chrono>

namespace dv::platform {

class Waiter {
 public:
  virtual ~Waiter() = default;
  // Returns when a byte may be waiting on the line, a key on the keyboard, or
  // when `timeout` has passed, whichever comes first. Spurious returns are
  // allowed; callers re-check their state.
  virtual void wait(std::chrono::milliseconds timeout) = 0;
};

}  // namespace dv::platform
