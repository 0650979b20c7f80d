// What the door does around each time it waits (for the line, a key, a
// pause, the game lock): before it, the sysop's screen is drawn as it stands,
// so that a burst of output is drawn once rather than once per write; after
// it, what is known of the terminal's foreground is forgotten, so that it is
// looked at once per wake-up rather than once per use.
#pragma once

#include <functional>
#include <utility>

namespace dv::platform::posix {

class WaitHooks {
 public:
  WaitHooks() = default;
  WaitHooks(std::function<void()> before, std::function<void()> after)
      : before_(std::move(before)), after_(std::move(after)) {}

  void before() const {
    if (before_) before_();
  }
  void after() const {
    if (after_) after_();
  }

 private:
  std::function<void()> before_;
  std::function<void()> after_;
};

// Runs the hooks of `hooks` (none when null) around one wait.
class AroundWait {
 public:
  explicit AroundWait(const WaitHooks* hooks) : hooks_(hooks) {
    if (hooks_) hooks_->before();
  }
  ~AroundWait() {
    if (hooks_) hooks_->after();
  }
  AroundWait(const AroundWait&) = delete;
  AroundWait& operator=(const AroundWait&) = delete;

 private:
  const WaitHooks* hooks_;
};

}  // namespace dv::platform::posix
