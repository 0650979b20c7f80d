// Stand-ins until the real module lands; the module that implements these
// functions deletes this file.
#include "door/input.h"
#include "door/textfile.h"
#include "door/watchdog.h"

namespace dv::door {
void IN_PUT(Door& d, int, int32_t, int, int, int, const std::string&, int, int, int, int, int) {
  d.s.RESPONSE = "";
}
void ENTER(Door&) {}
void DFINKEY(Door& d, const std::string& key) {
  int lo = key.size() > 0 ? static_cast<unsigned char>(key[0]) : 0;
  int hi = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
  d.st.KEYCODE = static_cast<int16_t>(lo | (hi << 8));
}
void KEYTIMER(Door&, int32_t&) {}
void CARRIER(Door&) {}
void SEND(Door&, std::string, int, int) {}
void MORE(Door&) {}
void DETECT_ANSI(Door&) {}
void SENDANSI(Door&, std::string, int) {}
}  // namespace dv::door
