// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "door/output.h"

namespace dv::door {
void DIS_PLAY(Door&, std::string&, int, int, int, int, int, int, int, int, int, int) {}
void DIS_PLAY(Door&, const std::string&, int, int, int, int, int, int, int, int, int, int) {}
void OUT_PUT(Door&, int) {}
void CLRSCRN(Door&, int16_t&) {}
void CLRSCRN(Door&, int) {}
void CLREOL(Door&, int, int, int) {}
void GETCOLORS(Door&, int, int, std::string&, std::string&) {}
void ASCIIMSG(std::string&, int) {}
void BACK_SPACE(Door&, int, int, int) {}
void MUSIC(Door&, const std::string&) {}
void DE_LAY(Door&, int) {}
void BIGPRINT(Door&, const std::string&, const std::string&, int, int, int) {}
void CALCATTR(int, int, int16_t&) {}
void UNCALCATTR(int16_t&, int16_t&, int) {}
void send_caller(Door&, const std::string&) {}
void write_console(Door&, const std::string&) {}
}  // namespace dv::door
