// The league packet reader. The input is a packet file as a mailer may
// deliver it: damaged, cut short or hostile. Whatever the reader accepts is
// a packet that writes back and reads again as the same packet, and every
// name and line in it keeps to the league's limits.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support.h"
#include "league/packet.h"

namespace {

namespace league = dv::league;

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "dvfuzz: league packet: %s\n", what);
  std::abort();
}

void check_limits(const league::Packet& p) {
  if (!league::valid_board_id(p.origin) || !league::valid_board_id(p.from))
    finding("a board id out of form was accepted");
  if (p.gods.size() > league::kMaxGods) finding("too many gods were accepted");
  for (const league::RosterGod& g : p.gods)
    if (!league::valid_name(g.name) || !league::valid_name(g.faith, true))
      finding("a name out of form was accepted");
  for (const league::LeagueLetter& l : p.letters) {
    if (!league::valid_name(l.to_god) || !league::valid_name(l.from_god) ||
        !league::valid_board_id(l.to_board))
      finding("a letter's names out of form were accepted");
    for (const std::string& line : l.line)
      if (!league::valid_letter_line(line)) finding("a letter line out of form was accepted");
  }
}

// Reads `bytes` and checks what the reader made of it.
void read(std::string_view bytes) {
  league::Decoded d = league::decode_packet(bytes);
  if (d.fault != league::Fault::kNone) {
    if (d.reason.empty()) finding("a refusal without a reason");
    return;
  }
  check_limits(d.packet);
  league::Decoded again = league::decode_packet(league::encode_packet(d.packet));
  if (again.fault != league::Fault::kNone) finding("an accepted packet does not read back");
  if (!(again.packet == d.packet)) finding("an accepted packet reads back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = dv::fuzz::as_text(data, size);
  read(bytes);
  // The input sealed afresh as well, so that the mutations reach the lines
  // behind the checksum instead of all failing it.
  char seal[16];
  std::snprintf(seal, sizeof seal, "%08X", league::crc32(bytes));
  read(std::string(bytes) + "END " + seal + "\r\n");
  return 0;
}
