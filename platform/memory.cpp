#include "platform/memory.h"

#include <cstdlib>  // names the C library: __GLIBC__

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dv::platform {

void release_free_memory() {
#if defined(__GLIBC__)
  // The allocator keeps freed blocks for reuse, most of them below blocks
  // still in use, where its own trimming at the top cannot reach.
  ::malloc_trim(0);
#endif
}

}  // namespace dv::platform
