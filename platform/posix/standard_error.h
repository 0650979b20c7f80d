// The sysop's diagnostic lines on the program's standard error (descriptor 2).
//
// A board that hands the door its standard input and output may hand it its
// standard error on the same socket or pty, and a door run in a sysop's
// terminal draws its screen there: a line written to either would land in the
// caller's session or over the sysop's screen. So before each line the
// descriptor is compared, by device and inode, with those places, and the line
// is left out when it is one of them.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"

namespace dv::platform::posix {

// True when `a` and `b` describe the same file: the same device and inode,
// or the same terminal (character device) however it was reached.
bool same_file(const struct stat& a, const struct stat& b);
// True when descriptor `fd` is open on the file `st` describes.
bool same_file(const struct stat& st, int fd);

class StandardError : public Diagnostics {
 public:
  // `program` begins every line; `guarded` says, given what descriptor `fd`
  // is, whether it is the caller's line or the sysop's screen.
  StandardError(std::string program, std::function<bool(const struct stat&)> guarded,
                int fd = 2);
  void line(std::string_view text) override;

 private:
  std::string program_;
  std::function<bool(const struct stat&)> guarded_;
  int fd_;
};

}  // namespace dv::platform::posix
