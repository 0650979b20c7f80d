// The caller's line as the waiter sees it: the descriptors to wait on, and
// whether the kernel tells of the line's loss by itself. Only the waiter asks
// this; the door asks the line (platform/line.h) for bytes and the carrier.
#pragma once

namespace dv::platform::posix {

class LineDescriptors {
 public:
  virtual ~LineDescriptors() = default;
  // A descriptor to wait on for input, or -1.
  virtual int wait_fd() const = 0;
  // A second descriptor whose hang-up ends a wait (the output, where it is
  // not the input), or -1.
  virtual int hangup_fd() const = 0;
  // True when the kernel itself reports the loss of the open line as a
  // hang-up or end of file on the descriptors above, so that a wait need not
  // wake to look at the carrier; false where only looking tells.
  virtual bool reports_hangup() const = 0;
};

}  // namespace dv::platform::posix
