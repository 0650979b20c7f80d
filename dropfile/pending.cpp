// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "dropfile/dropfiles.h"
#include "platform/errors.h"

namespace dv::dropfile {
#define DV_PENDING(f) \
  void f(DoorSession&, platform::Platform&) { throw platform::RuntimeError(5, 0); }
DV_PENDING(GETPCBSYS) DV_PENDING(GETUSERSYS) DV_PENDING(GETPCBDAT)
DV_PENDING(GETCALLINFO) DV_PENDING(GETCHAIN) DV_PENDING(GETSFDOORS)
DV_PENDING(GETUSERINFO) DV_PENDING(GETGTUSER) DV_PENDING(GETTRIBBS) DV_PENDING(PUTPCBSYS)
DV_PENDING(PUTUSERSYS) DV_PENDING(PUTCALLINFO)
DV_PENDING(PUTSFDOORS) DV_PENDING(PUTUSERINFO) DV_PENDING(PUTTRIBBS)
}  // namespace dv::dropfile
