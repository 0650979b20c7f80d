/*
 * Turns one file for many directories into one write() batch, whose jobs view the caller's bytes,
 * so those must outlive the call.
 */
#include "platform/spool.h"

namespace dv::platform {

std::vector<SpoolFailure> Spool::write_everywhere(const std::vector<std::string>& directories,
                                                  const std::string& name,
                                                  std::string_view bytes) {
  std::vector<SpoolJob> jobs;
  for (const std::string& dir : directories) jobs.push_back({dir, name, bytes});
  return write(jobs);
}

}  // namespace dv::platform
