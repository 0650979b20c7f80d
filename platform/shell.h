// The command interpreter, for the sysop's shell.
#pragma once

namespace dv::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the sysop's command interpreter on his terminal until he leaves it,
  // with the terminal in its normal mode meanwhile. Returns its exit status.
  virtual int run() = 0;
};

}  // namespace dv::platform
