// Another process holding the exclusive lock on a file, as a session on
// another node would, until the object is destroyed.
#pragma once

#include <sys/types.h>

#include <string>

namespace dv::testing {

class LockHolder {
 public:
  // Forks a child that locks `path` (creating it) and returns once the child
  // holds the lock.
  explicit LockHolder(const std::string& path);
  // Lets the child go and waits for it; the lock is free afterwards.
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  pid_t child_ = -1;
  int release_fd_ = -1;
};

}  // namespace dv::testing
