// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "door/bulletin.h"

namespace dv::door {
void CHECKBLT(Door&, std::string&, std::string&, BltScores&, BltNames&) {}
void WRITEBLT(Door&, const std::string&, const std::string&, const BltScores&, const BltNames&) {}
void MAKE_BLT(Door&, int32_t) {}
void MAKE_BLT_CURRENT(Door&, int32_t) {}
void SHOW_BLT(Door&, const std::string&) {}
}  // namespace dv::door
