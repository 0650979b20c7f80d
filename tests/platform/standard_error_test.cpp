#include "platform/posix/standard_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/testing/pipe.h"

namespace dv::platform::posix {
namespace {

using dv::testing::Pipe;

TEST(StandardError, OneLineWithTheProgramNameUnlessGuarded) {
  Pipe out;
  bool guarded = false;
  StandardError e(
      "dvgame", [&](const struct stat&) { return guarded; }, out.fd[1]);
  e.line("error 53 (File not found) in section 30: /BBS/NODE1/DOOR.SYS");
  EXPECT_EQ(out.drain(),
            "dvgame: error 53 (File not found) in section 30: /BBS/NODE1/DOOR.SYS\n");
  guarded = true;
  e.line("carrier lost");
  EXPECT_EQ(out.drain(), "");
  StandardError closed("dvgame", nullptr, 987);  // no such descriptor: nothing, no fault
  closed.line("x");
}

// A door in a background process group of a terminal that stops background
// writes (stty tostop) still gets its line out, and is never stopped.
}  // namespace
}  // namespace dv::platform::posix
