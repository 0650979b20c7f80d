// The mailer's directories on Linux: POSIX calls, links never followed, the
// copies of a packet written by several threads at once.
#pragma once

#include "platform/spool.h"

namespace dv::platform::posix {

class PosixSpool : public Spool {
 public:
  bool is_directory(const std::string& path) override;
  bool entries(const std::string& dir, std::vector<SpoolEntry>& entries) override;
  bool read(const std::string& path, uint64_t limit, std::string& contents) override;
  bool remove(const std::string& path) override;
  bool move_aside(const std::string& dir, const std::string& name,
                  const std::string& aside) override;
  std::vector<SpoolFailure> write(const std::vector<SpoolJob>& jobs) override;
};

}  // namespace dv::platform::posix
