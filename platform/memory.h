// Giving memory back to the system.
#pragma once

namespace dv::platform {

// Returns to the system the pages of freed memory the allocator still holds,
// after the program let go of a large passing need (the message base). A
// door runs on every node at once: what one node holds on to, the board pays
// for as many times.
void release_free_memory();

}  // namespace dv::platform
