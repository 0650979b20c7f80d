// The league's packet files. The input is one as a mailer may deliver it:
// damaged, cut short or hostile. Every piece of it is read as a packet or a
// board list; whatever the reader accepts writes back and reads again the
// same, keeps to the league's limits, and its signature is checked without
// fault. The input is also signed afresh, so that the mutations reach the
// lines behind the signature instead of all failing it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support.h"
#include "league/board_list.h"
#include "league/packet.h"
#include "league/signing.h"

namespace {

namespace league = dv::league;

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "dvfuzz: league packet: %s\n", what);
  std::abort();
}

const league::SecretKey& key() {
  static const league::SecretKey k = league::secret_key_from_seed({});
  return k;
}

void check_limits(const league::Packet& p) {
  if (!league::valid_board_id(p.origin)) finding("a board id out of form was accepted");
  if (p.gods.size() > league::kMaxGods) finding("too many gods were accepted");
  for (const league::RosterGod& g : p.gods) {
    if (!league::valid_name(g.name) || !league::valid_name(g.faith, true))
      finding("a name out of form was accepted");
    if (g.score != league::score_of(g.followers, g.respect))
      finding("a false score was accepted");
  }
  for (const league::Have& h : p.haves)
    if (!league::valid_board_id(h.board) || h.floor > h.highest)
      finding("a HAVE line out of form was accepted");
  for (const league::LeagueLetter& l : p.letters) {
    if (!league::valid_name(l.to_god) || !league::valid_name(l.from_god) ||
        !league::valid_board_id(l.to_board))
      finding("a letter's names out of form were accepted");
    for (const std::string& line : l.line)
      if (!league::valid_letter_line(line)) finding("a letter line out of form was accepted");
  }
}

// Reads one piece and checks what the readers made of it.
void read(std::string_view piece) {
  if (league::is_board_list(piece)) {
    league::DecodedList d = league::decode_board_list(piece, key().public_key());
    if (!d.ok) {
      if (d.reason.empty()) finding("a refused board list without a reason");
      return;
    }
    league::DecodedList again =
        league::decode_board_list(league::encode_board_list(d.list, key()), key().public_key());
    if (!again.ok || !(again.list == d.list))
      finding("an accepted board list reads back differently");
    return;
  }
  league::Decoded d = league::decode_packet(piece);
  if (d.fault != league::Fault::kNone) {
    if (d.reason.empty()) finding("a refusal without a reason");
    return;
  }
  (void)league::packet_signed_by(d, key().public_key());
  check_limits(d.packet);
  const std::string written = league::encode_packet(d.packet, key());
  league::Decoded again = league::decode_packet(written);
  if (again.fault != league::Fault::kNone) finding("an accepted packet does not read back");
  if (!(again.packet == d.packet)) finding("an accepted packet reads back differently");
  if (!league::packet_signed_by(again, key().public_key()))
    finding("a signature does not hold");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = dv::fuzz::as_text(data, size);
  for (std::string_view piece : league::file_pieces(bytes)) read(piece);
  const std::string signed_afresh =
      std::string(bytes) + "SIGNED " + league::sign_text(bytes, key()) + "\r\n";
  read(signed_afresh);
  return 0;
}
