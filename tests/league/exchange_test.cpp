// Send and receive in a game directory of board BETA: packets checked
// against their origin's key on the coordinator's board list, applied at
// most once and whole, in any order; gaps named and filled by the origin
// sending again; rejected files in BAD/ and logged; the board list and a new
// game of the league; a hub's one file per link; and the steps a crash cut
// short finished by the next run.
#include "league/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/game_lock.h"
#include "league/board_list.h"
#include "league/keys.h"
#include "league/packet.h"
#include "league/state.h"
#include "platform/file_lock.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_spool.h"
#include "tests/testing/fakes.h"
#include "tests/testing/lock_holder.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::league {
namespace {

using dv::testing::HasText;
using ::testing::Not;

namespace fs = std::filesystem;

// USERS.DAT of BETA: Hermes (active) and Hades (banished).
const char* const kUsers =
    "Hermes\r\nBOB TWO\r\n 150\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nRunners\r\n 1\r\n "
    "1\r\n 1\r\n"
    "Hades\r\nDAN FOUR\r\n 0\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nShades\r\n 1\r\n 1\r\n "
    "1\r\n";

// Builds one MESSAGES.DAT record of seven lines: sender, addressee and five lines of text, of
// which the last four are blank. Letters compared with it must therefore use their first line
// only.
std::string message(const std::string& from, const std::string& to, const std::string& line1) {
  return from + "\r\n" + to + "\r\n" + line1 + "\r\n\r\n\r\n\r\n\r\n";
}

// The same fill gives the same key pair on each call, so a test can sign in one place and check in
// another without storing keys.
SecretKey key_of(uint8_t fill) {
  std::array<uint8_t, 32> seed{};
  seed.fill(fill);
  return secret_key_from_seed(seed);
}

// The boards' keys: ALPHA 1, BETA 2, GAMMA 3, OMEGA 4 (on no list); the
// coordinator's 9.
SecretKey key_for(const std::string& board) {
  // A name outside these three falls through to key 4, so a packet from an unlisted board is still
  // properly signed and can only be refused for not being on the list.
  if (board == "ALPHA") return key_of(1);
  if (board == "BETA") return key_of(2);
  if (board == "GAMMA") return key_of(3);
  return key_of(4);
}

// The numbering that the hand-made packets carry, and the middle part of file names such as
// ALPHA-100-1.dvl. BETA's own numbering comes from the clock and is far larger, so the two cannot
// be confused in an expectation.
constexpr uint64_t kEpoch = 100;

// Lays out BETA's game directory, the mailer's three directories, the configuration and a signed
// board list of issue 1, game 1. A test then plays the mailer by putting files into "in", runs
// receive_here() or send_here(), and judges the result from the files, the saved state and the
// collected errors.
class Exchange : public ::testing::Test {
 protected:
  Exchange() : report(files, clock, [this](const std::string& t) { errors.push_back(t); }) {
    dir.put("USERS.DAT", kUsers);
    dir.put("MESSAGES.DAT", message("Placeholder", "Nobody", "x"));
    // These must exist before a step runs: a configured directory that is missing stops send and
    // receive with a ConfigError.
    for (const char* d : {"in", "to_alpha", "to_gamma"}) fs::create_directory(dir / d);
    config = parse_config(links());
    hold_list({"ALPHA", "BETA", "GAMMA"});
  }

  // The coordinator's list of `boards` (the first of `hubs` marked), issue
  // and game as given, held here as received.
  static std::string list_bytes(const std::vector<std::string>& boards, uint64_t issue = 1,
                                uint64_t game = 1, const std::string& hub = "") {
    BoardList l{"Northern Realms", game, issue, "2024-05-01 10:00:00", {}};
    // Marks as hub the single board whose name equals `hub`, and gives each board the public half
    // of the key that sealed() signs with.
    for (const std::string& b : boards)
      l.boards.push_back({b, key_for(b).public_key(), b == hub});
    // Key 9 is the one links() names as COORDINATOR; a list signed with another key is refused.
    return encode_board_list(l, key_of(9));
  }
  // Puts the list straight into place without a receive. The state is loaded and saved again with
  // game 1, matching the list, so the next receive does not take the list for the start of a new
  // game; the rest of the state is kept.
  void hold_list(const std::vector<std::string>& boards, const std::string& hub = "") {
    dir.put("LEAGUE.LST", list_bytes(boards, 1, 1, hub));
    LeagueState s = load_state(files);
    s.game = 1;
    save_state(files, s);
  }

  // An empty `gods` stands for the one default god, so a packet with an empty roster cannot be
  // made through this argument. The result is unsigned; a test may still change its fields before
  // sealing it.
  static Packet packet(const std::string& origin, uint64_t sequence,
                       std::vector<RosterGod> gods = {}) {
    Packet p;
    p.league = "Northern Realms";
    p.game = 1;
    p.origin = origin;
    p.epoch = kEpoch;
    p.sequence = sequence;
    p.time = "2024-05-01 10:05:00";
    p.gods = gods.empty()
                 ? std::vector<RosterGod>{{"Zeus", "Zeusians", 5000, 5, 250, Standing::kActive}}
                 : gods;
    return p;
  }
  // Signs with the key of whatever board the packet claims as its origin. A forgery has to call
  // encode_packet() itself with a different key.
  static std::string sealed(const Packet& p) { return encode_packet(p, key_for(p.origin)); }
  // Carries the sender's god name only. The "@ALPHA" seen in delivered messages is added on
  // receipt from the origin of the packet that brought the letter.
  static LeagueLetter letter(const std::string& to, const std::string& board,
                             const std::string& text) {
    LeagueLetter l;
    l.to_god = to;
    l.to_board = board;
    l.from_god = "Zeus";
    l.line[0] = text;
    return l;
  }
  // The league of the tests: BETA here, ALPHA and GAMMA linked, the mailer's
  // directories in the test's directory; `more` adds link lines.
  std::string links(const std::string& more = "") const {
    // Lines end in a bare LF here, while the configuration tests use CRLF; the parser has to take
    // both.
    return "Northern Realms\nBETA\n" + dir / "in" + "\nALPHA " + dir / "to_alpha" + "\nGAMMA " +
           dir / "to_gamma" + "\nCOORDINATOR " + key_text(key_of(9).public_key()) + "\n" + more;
  }
  void deliver(const std::string& name, const Packet& p) { dir.put("in/" + name, sealed(p)); }
  // Writes the bytes as they are, for altered, oversized or joined files and for board lists,
  // which the Packet overload cannot produce.
  void deliver(const std::string& name, const std::string& bytes) {
    dir.put("in/" + name, bytes);
  }
  // Skips directories, so "in" is reported empty even when it holds BAD/. The names are sorted
  // because directory iteration has no fixed order and the tests compare whole lists.
  std::vector<std::string> names_in(const std::string& d) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path() / d))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> inbound() const { return names_in("in"); }
  // The messages BETA's MESSAGES.DAT holds after its placeholder.
  std::string new_letters() const {
    // Cuts by length without looking at the text, so it holds only while the placeholder is still
    // the first record. Tests that rewrite MESSAGES.DAT compare the whole file instead.
    return dir.get("MESSAGES.DAT").substr(message("Placeholder", "Nobody", "x").size());
  }
  // The packets of the one file BETA wrote into link directory `d`.
  std::vector<Packet> sent_to(const std::string& d) const {
    // Packets come out ordered by file name and then by place within the file. Each must decode
    // and bear the signature of its own origin, so a packet that a hub passed on is checked
    // against the first sender's key, not BETA's.
    std::vector<Packet> out;
    for (const std::string& name : names_in(d)) {
      const std::string bytes = dir.get(d + "/" + name);
      for (std::string_view piece : file_pieces(bytes)) {
        Decoded p = decode_packet(piece);
        EXPECT_EQ(p.fault, Fault::kNone) << p.reason;
        EXPECT_TRUE(packet_signed_by(p, key_for(p.packet.origin).public_key()));
        out.push_back(p.packet);
      }
    }
    return out;
  }
  // Key 2 is the one the list holds for BETA; send refuses to work with any other.
  void send_here() { send(files, spool, config, key_of(2), clock, report); }
  // Takes no secret key, since receiving checks signatures but makes none.
  void receive_here() { receive(files, spool, config, clock, report); }
  // Plays the mailer collecting the files, so that a later sent_to() sees only what the next send
  // wrote. The names are gathered first, so nothing is deleted while the directory is being
  // walked.
  void clear(const std::string& d) {
    for (const std::string& name : names_in(d)) fs::remove(dir.path() / d / name);
  }

  // The order of these members matters: files is built from dir's path, and report from files and
  // clock with a callback that appends to errors. Each must be declared before the one that uses
  // it.
  dv::testing::TempDir dir;
  platform::posix::PosixFiles files{dir.path()};  // the game directory's
  platform::posix::PosixSpool spool;              // the mailer's directories
  // Stands at 2024-05-02 08:00:00, which gives both the received time "2024-05-02 08:00:00" and
  // BETA's first numbering, 20240502080000.
  dv::testing::FakeClock clock{{2024, 5, 2, 8, 0, 0, 0}};
  std::vector<std::string> errors;
  Report report;
  LeagueConfig config;
};

TEST_F(Exchange, ReceiveAppliesRosterAndLettersForThisBoardThenRemovesThePacket) {
  Packet p = packet("ALPHA", 1);
  p.letters = {letter("hermes", "beta", "Hello Hermes"), letter("Ares", "GAMMA", "not ours")};
  deliver("ALPHA-100-1.dvl", p);
  receive_here();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(new_letters(), message("Zeus@ALPHA", "Hermes", "Hello Hermes"));
  EXPECT_TRUE(inbound().empty());
  LeagueState s = load_state(files);
  const BoardState* alpha = s.find_board("ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->gods, p.gods);
  EXPECT_EQ(alpha->received, "2024-05-02 08:00:00");
  EXPECT_FALSE(dir.has("LEAGUE.MSG"));
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("1. Zeus@ALPHA"));
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("2. Hermes@BETA"));
  EXPECT_TRUE(dir.has("LEAGUEG.BLT"));
  EXPECT_THAT(dir.get("LEAGUE.LOG"),
              HasText("applied ALPHA-100-1.dvl: packet 1 of ALPHA, 1 god, 2 letters"));
}

// Rosters and letters follow different rules. Packet 1 arrives after packet 2, so its roster is
// ignored, but its letter has not been seen yet and is delivered, after the letter "two" that came
// first.
TEST_F(Exchange, APacketIsAppliedOnceAndAnOlderRosterNeverWins) {
  Packet newer = packet("ALPHA", 2, {{"Zeus", "Z", 9000, 5, 450, Standing::kActive}});
  newer.letters = {letter("Hermes", "BETA", "two")};
  Packet older = packet("ALPHA", 1, {{"Zeus", "Z", 20, 5, 1, Standing::kActive}});
  older.letters = {letter("Hermes", "BETA", "one")};
  deliver("ALPHA-100-2.dvl", newer);
  receive_here();
  // Delivered twice, renamed by the mailer both ways; and one out of order.
  deliver("ALPHA-100-2.dvl", newer);
  // Both altered endings are still recognised as packets; otherwise these files would stay in "in"
  // and the check for an empty directory would fail.
  deliver("ALPHA-100-2.dvl.1", newer);
  deliver("ALPHA-100-2.dv0", newer);
  deliver("ALPHA-100-1.dvl", older);
  receive_here();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(new_letters(),
            message("Zeus@ALPHA", "Hermes", "two") + message("Zeus@ALPHA", "Hermes", "one"));
  LeagueState s = load_state(files);
  EXPECT_EQ(s.find_board("ALPHA")->gods, newer.gods);
  // With packets 1 and 2 both seen there is no gap, so the floor reaches 2.
  EXPECT_EQ(s.find_board("ALPHA")->floor, 2u);
  EXPECT_TRUE(inbound().empty());
  const std::string log = dir.get("LEAGUE.LOG");
  EXPECT_THAT(log, HasText("was applied before"));
  EXPECT_THAT(log, HasText("older than the one held; ignored"));
}

TEST_F(Exchange, OnlyPacketsSignedByTheirOriginsListedKeyAreUsed) {
  Packet forged = packet("ALPHA", 1);  // written by GAMMA, claiming ALPHA
  forged.letters = {letter("Hermes", "BETA", "from Athena, honestly")};
  std::string changed = sealed(packet("ALPHA", 2));  // ALPHA's, a follower count changed
  // Edited after signing. Followers and score are raised together, from 5000 and 250 to 9000 and
  // 450, which keeps 20 followers to a point; the signature is then what gives the file away, not
  // an implausible score.
  changed.replace(changed.find("FOLLOWERS 5000"), 14, "FOLLOWERS 9000");
  changed.replace(changed.find("SCORE 250"), 9, "SCORE 450");
  std::string cheat_bytes = encode_packet(packet("ALPHA", 3), key_of(1));
  cheat_bytes = cheat_bytes.substr(0, cheat_bytes.find("SCORE 250")) + "SCORE 2147483647\r\n" +
                cheat_bytes.substr(cheat_bytes.find("STANDING ACTIVE"));
  // Drops the old SIGNED line and signs the remaining text again with ALPHA's real key. The
  // signature now holds, so the refusal has to come from the check on the score itself.
  cheat_bytes = cheat_bytes.substr(0, cheat_bytes.rfind("SIGNED "));
  cheat_bytes += "SIGNED " + sign_text(cheat_bytes, key_of(1)) + "\r\n";
  // Signed correctly by a listed board; only the league name is wrong.
  Packet other_league = packet("GAMMA", 1);
  other_league.league = "Southern Seas";
  deliver("a-forged.dvl", encode_packet(forged, key_of(3)));
  deliver("b-changed.dvl", changed);
  deliver("c-score.dvl", cheat_bytes);
  deliver("d-stranger.dvl", packet("OMEGA", 1));
  deliver("e-league.dvl", other_league);
  // One byte over the limit, the smallest size that must be refused.
  deliver("f-huge.dvl", std::string(kMaxFileBytes + 1, 'x'));
  deliver("g-good.dvl", packet("GAMMA", 1));
  deliver("h-notes.txt", "not a packet");  // not ours: left alone
  deliver(".i-partial.dvl", "");           // a temporary: left alone
  receive_here();
  for (const char* name : {"a-forged.dvl", "b-changed.dvl", "c-score.dvl", "d-stranger.dvl",
                           "e-league.dvl", "f-huge.dvl"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(dir.has(std::string("in/BAD/") + name));
    EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText(std::string("rejected ") + name));
  }
  const std::string log = dir.get("LEAGUE.LOG");
  EXPECT_THAT(log,
              HasText("rejected a-forged.dvl: A PACKET CLAIMING TO BE OF BOARD ALPHA IS NOT "
                      "SIGNED WITH ALPHA'S KEY"));
  EXPECT_THAT(log, HasText("rejected b-changed.dvl: A PACKET CLAIMING"));
  EXPECT_THAT(log, HasText("rejected c-score.dvl: line 15: the score of Zeus"));
  EXPECT_THAT(log,
              HasText("rejected d-stranger.dvl: a packet of board OMEGA, which is not on"));
  EXPECT_EQ(inbound(), (std::vector<std::string>{".i-partial.dvl", "h-notes.txt"}));
  EXPECT_EQ(new_letters(), "");
  LeagueState s = load_state(files);
  // Three files claimed to be ALPHA's and none was accepted, so the state must not even have an
  // entry for ALPHA.
  EXPECT_EQ(s.find_board("ALPHA"), nullptr);
  EXPECT_EQ(s.find_board("GAMMA")->highest, 1u);
  EXPECT_EQ(s.find_board("OMEGA"), nullptr);
  // Six rejected files with two reports each make 12. The accepted packet and the two files left
  // alone add none.
  EXPECT_EQ(errors.size(), 12u);  // each reason, and each move to BAD/
}

TEST_F(Exchange, WithoutABoardListNothingIsTakenAndNothingSent) {
  fs::remove(dir / "LEAGUE.LST");
  deliver("ALPHA-100-1.dvl", packet("ALPHA", 1));
  receive_here();
  EXPECT_EQ(inbound(), std::vector<std::string>{"ALPHA-100-1.dvl"});  // kept for later
  send_here();
  EXPECT_THAT(errors.at(0), HasText("no board list"));
  EXPECT_TRUE(names_in("to_alpha").empty());
  // A list that is not the coordinator's is no list.
  BoardList l{"Northern Realms",
              1,
              5,
              "2024-05-01 10:00:00",
              {{"BETA", key_of(2).public_key(), false}}};
  // Signed by BETA with key 2 instead of the coordinator's key 9. Its higher issue number does not
  // help: it goes to BAD/ and is not stored.
  deliver("BETA-L1-5.dvl", encode_board_list(l, key_of(2)));
  receive_here();
  EXPECT_TRUE(dir.has("in/BAD/BETA-L1-5.dvl"));
  EXPECT_FALSE(dir.has("LEAGUE.LST"));
  // A board's key that is not the one the list names for it sends nothing.
  hold_list({"ALPHA", "BETA", "GAMMA"});
  // Earlier steps have already reported errors, and at(0) below must be the first one from the
  // send with the wrong key. The list was put back so that this send gets past the check for a
  // missing list.
  errors.clear();
  send(files, spool, config, key_of(7), clock, report);
  EXPECT_THAT(errors.at(0), HasText("is not the key the board list names for BETA"));
  EXPECT_TRUE(names_in("to_alpha").empty());
}

TEST_F(Exchange, AGapIsNamedAskedForAndFilledByTheOriginSendingAgain) {
  Packet two = packet("ALPHA", 2);
  two.letters = {letter("Hermes", "BETA", "lost on the way")};
  deliver("ALPHA-100-1.dvl", packet("ALPHA", 1));
  deliver("ALPHA-100-3.dvl", packet("ALPHA", 3));
  receive_here();
  EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText("packet 2 of ALPHA missing in transit"));
  EXPECT_THAT(status(files, config), HasText("missing in transit: packet 2\n"));
  // GAMMA, first heard of at packet 9, keeps only 8 and 9 to send again:
  // nothing below 8 is waited for.
  Packet nine = packet("GAMMA", 9);
  // Numbers up to 7 count as settled because GAMMA can no longer send them. That puts the floor at
  // 7 and leaves 8 as the only gap below 9.
  nine.kept = 8;
  deliver("GAMMA-100-9.dvl", nine);
  receive_here();
  EXPECT_EQ(load_state(files).find_board("GAMMA")->missing(), std::vector<uint64_t>{8});
  // BETA's next packet tells ALPHA what it has.
  send_here();
  std::vector<Packet> out = sent_to("to_alpha");
  ASSERT_EQ(out.size(), 1u);
  // Each entry reads board, numbering, floor, highest number seen, then the gaps between. For
  // ALPHA, packets 1 and 3 arrived, giving floor 1, highest 3 and missing 2.
  EXPECT_EQ(out[0].haves,
            (std::vector<Have>{{"ALPHA", kEpoch, 1, 3, {2}}, {"GAMMA", kEpoch, 7, 9, {8}}}));
  // ALPHA sends it again, as its own file: the gap closes and the letter arrives.
  deliver("ALPHA-100-4.dvl", sealed(two) + sealed(packet("ALPHA", 4)));
  receive_here();
  EXPECT_EQ(new_letters(), message("Zeus@ALPHA", "Hermes", "lost on the way"));
  EXPECT_THAT(status(files, config), Not(HasText("packet 2")));
  EXPECT_EQ(load_state(files).find_board("ALPHA")->floor, 4u);
  EXPECT_TRUE(errors.empty());
}

// The first send needs two packets for the queued letters, and the second send adds a third
// without letters. Between them the first two must carry the 2600 letters in order, ending with
// letter 2599.
TEST_F(Exchange, SendNumbersWithoutGapsSplitsPastTheSizeLimitAndSendsAgainWhatIsMissing) {
  LeagueState s = load_state(files);
  // 2600 letters of five full lines: 1.15 MB, more than one packet holds.
  for (int i = 0; i < 2600; ++i) {
    LeagueLetter l =
        letter("Zeus", "ALPHA", "letter " + std::to_string(i) + std::string(60, '.'));
    for (int k = 1; k < 5; ++k) l.line[k] = std::string(75, 'x');
    s.queued.push_back(l);
  }
  save_state(files, s);
  send_here();
  // The clock has not moved, so the numbering stays 20240502080000 and only the sequence goes on,
  // to 3.
  send_here();  // the same second: the next number all the same
  EXPECT_TRUE(errors.empty());
  std::vector<Packet> out = sent_to("to_alpha");
  ASSERT_EQ(out.size(), 3u);
  size_t letters = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].sequence, i + 1);
    EXPECT_EQ(out[i].epoch, 20240502080000u);
    EXPECT_EQ(out[i].gods.size(), 2u);
    letters += out[i].letters.size();
  }
  EXPECT_EQ(letters, 2600u);
  EXPECT_EQ(out[1].letters.back().line[0].substr(0, 12), "letter 2599.");
  for (const std::string& name : names_in("to_alpha"))
    EXPECT_LE(dir.get("to_alpha/" + name).size(), 2 * kMaxPacketBytes);
  // Both links get the same file names, since each file is named for the packets and not for the
  // link that takes it.
  EXPECT_EQ(names_in("to_alpha"), names_in("to_gamma"));
  // ALPHA says it lacks packet 2; GAMMA has all.
  clear("to_alpha");
  clear("to_gamma");
  Packet a = packet("ALPHA", 1);
  // ALPHA reports floor 1, highest 3 and 2 missing, so packet 3 is not due again. GAMMA's report
  // below has floor 3 and no gaps.
  a.haves = {{"BETA", 20240502080000u, 1, 3, {2}}};
  Packet g = packet("GAMMA", 1);
  g.haves = {{"BETA", 20240502080000u, 3, 3, {}}};
  deliver("ALPHA-100-1.dvl", a);
  deliver("GAMMA-100-1.dvl", g);
  receive_here();
  send_here();
  out = sent_to("to_alpha");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].sequence, 2u);  // sent again unchanged
  EXPECT_FALSE(out[0].letters.empty());
  // The queue was emptied by the first send, so the new packet 4 has no letters; those of packet 2
  // travel only in its repeated copy.
  EXPECT_TRUE(out[1].letters.empty());
  EXPECT_EQ(out[1].sequence, 4u);
  EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText("sent again: 2"));
  // Packets every board has are no longer kept.
  Decoded kept_first = decode_packet(file_pieces(dir.get("LEAGUE.PKT")).front());
  // Packet 1 lies at or below the floor both boards reported, 1 and 3, so it is dropped. Packet 2
  // must stay while ALPHA lacks it.
  EXPECT_EQ(kept_first.packet.sequence, 2u);
}

TEST_F(Exchange, ABoardThatLostItsStateNumbersAfreshAndReceiversTakeIt) {
  deliver("ALPHA-100-5.dvl", packet("ALPHA", 5));
  receive_here();
  Packet fresh = packet("ALPHA", 1, {{"Zeus", "Z", 7000, 5, 350, Standing::kActive}});
  // A higher numbering outranks any sequence of a lower one, so packet 1 of numbering 101 replaces
  // the roster that packet 5 of numbering 100 brought. Packet 6 of the old numbering, arriving
  // later, changes nothing.
  fresh.epoch = kEpoch + 1;
  deliver("ALPHA-101-1.dvl", fresh);
  receive_here();
  deliver("ALPHA-100-6.dvl", packet("ALPHA", 6));  // of the old numbering, late
  receive_here();
  EXPECT_TRUE(errors.empty());
  // Kept in a named variable because find_board() returns a pointer into the state, which must
  // outlive the checks below.
  const LeagueState held = load_state(files);
  const BoardState* alpha = held.find_board("ALPHA");
  EXPECT_EQ(alpha->epoch, kEpoch + 1);
  EXPECT_EQ(alpha->gods, fresh.gods);
  EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText("ALPHA numbers its packets afresh"));
  EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText("which its numbering 101 replaced; passed over"));
  // This board's own LEAGUE.DAT lost, while ALPHA had seen a numbering of it
  // later than the clock gives now: the new one is higher still.
  fs::remove(dir / "LEAGUE.DAT");
  Packet a = packet("ALPHA", 7);
  a.epoch = kEpoch + 1;
  // ALPHA remembers a numbering of BETA from 2099, while the clock says 2024. Taking the clock's
  // value would look old to ALPHA, so BETA must go one above the reported one, to 20990101000001,
  // and start at packet 1.
  a.haves = {{"BETA", 20990101000000u, 4, 4, {}}};
  deliver("ALPHA-101-7.dvl", a);
  receive_here();
  send_here();
  std::vector<Packet> out = sent_to("to_alpha");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].epoch, 20990101000001u);
  EXPECT_EQ(out[0].sequence, 1u);
}

TEST_F(Exchange, AnInterruptedReceivesLettersArriveOnceWhateverASessionDidMeanwhile) {
  // A receive stopped after recording its letters, before MESSAGES.DAT took
  // the staged file's place; then a session appended a letter and deleted
  // the placeholder.
  Packet p = packet("ALPHA", 1);
  p.letters = {letter("Hermes", "BETA", "late")};
  deliver("ALPHA-100-1.dvl", p);
  LeagueState s = load_state(files);
  s.board("ALPHA").epoch = kEpoch;
  // Marks packet 1 as applied although its file is still in "in". The letter can then only come
  // from `delivering`; applying the packet as well would deliver it twice.
  s.board("ALPHA").mark_seen(1);
  s.delivering = {{"Hermes", "Zeus@ALPHA", {"late", "", "", "", ""}}};
  save_state(files, s);
  // While the staged file exists, the recorded letters have not reached MESSAGES.DAT. Receive has
  // to append them to the present MESSAGES.DAT: moving this copy into place would bring back the
  // deleted placeholder and lose "written meanwhile".
  dir.put("LEAGUE.MSG", dir.get("MESSAGES.DAT") + message("Zeus@ALPHA", "Hermes", "late"));
  dir.put("MESSAGES.DAT", message("Hermes", "Hades", "written meanwhile"));
  receive_here();
  EXPECT_EQ(dir.get("MESSAGES.DAT"), message("Hermes", "Hades", "written meanwhile") +
                                         message("Zeus@ALPHA", "Hermes", "late"));
  EXPECT_FALSE(dir.has("LEAGUE.MSG"));
  EXPECT_TRUE(inbound().empty());  // the packet, applied before, is removed
  // Stopped after MESSAGES.DAT took its place: a session then deleted the
  // letter. It is not appended again.
  s = load_state(files);
  EXPECT_TRUE(s.delivering.empty());
  // The same record, this time with no LEAGUE.MSG beside it. The missing staged file means that
  // the move took place, so the record is dropped and nothing is appended.
  s.delivering = {{"Hermes", "Zeus@ALPHA", {"late", "", "", "", ""}}};
  save_state(files, s);
  dir.put("MESSAGES.DAT", message("Hermes", "Hades", "written meanwhile"));
  receive_here();
  EXPECT_EQ(dir.get("MESSAGES.DAT"), message("Hermes", "Hades", "written meanwhile"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Exchange, ANewerBoardListReplacesTheOlderAndDropsTheBoardsItLeftOut) {
  deliver("GAMMA-100-1.dvl", packet("GAMMA", 1));
  receive_here();
  deliver("x-L1-2.dvl", list_bytes({"ALPHA", "BETA"}, 2));
  // By name this file comes before x-L1-2.dvl, yet it is judged by the new list, so lists must be
  // taken before packets within one receive.
  deliver("GAMMA-100-2.dvl", packet("GAMMA", 2));
  receive_here();
  EXPECT_TRUE(dir.has("in/BAD/GAMMA-100-2.dvl"));
  EXPECT_EQ(load_state(files).find_board("GAMMA"), nullptr);
  EXPECT_THAT(dir.get("LEAGUE.BLT"), Not(HasText("Zeus@GAMMA")));
  // Correctly signed, but its issue 1 is below the 2 now held. Taking it would let a late copy
  // bring GAMMA back.
  deliver("x-L1-1.dvl", list_bytes({"ALPHA", "BETA", "GAMMA"}, 1));  // older: ignored
  receive_here();
  EXPECT_EQ(dir.get("LEAGUE.LST"), list_bytes({"ALPHA", "BETA"}, 2));
  EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText("is not newer than the one held; ignored"));
}

TEST_F(Exchange, ANewGameOfTheLeagueRefusesTheOldGamesPacketsAndStartsTheBulletinsAgain) {
  deliver("ALPHA-100-1.dvl", packet("ALPHA", 1));
  receive_here();
  LeagueState s = load_state(files);
  s.queued = {letter("Zeus", "ALPHA", "of the old game")};
  save_state(files, s);
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("Zeus@ALPHA"));
  deliver("x-L2-2.dvl", list_bytes({"ALPHA", "BETA", "GAMMA"}, 2, 2));
  // Properly signed by a listed board, but it belongs to game 1. The list delivered beside it
  // starts game 2, so this packet is refused in the same run.
  deliver("ALPHA-100-2.dvl", packet("ALPHA", 2));  // game 1
  receive_here();
  EXPECT_TRUE(dir.has("in/BAD/ALPHA-100-2.dvl"));
  EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText("which the coordinator has ended"));
  s = load_state(files);
  EXPECT_EQ(s.game, 2u);
  EXPECT_TRUE(s.boards.empty());
  // Letters still waiting to be sent belong to the ended game and are dropped together with the
  // records of the other boards.
  EXPECT_TRUE(s.queued.empty());
  EXPECT_THAT(dir.get("LEAGUE.BLT"), Not(HasText("Zeus@ALPHA")));
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("1. Hermes@BETA"));
  // Reuses numbering 100 and sequence 1 from the old game. It is applied because the new game
  // cleared the record of packets seen; otherwise it would pass for a duplicate.
  Packet next = packet("ALPHA", 1);
  next.game = 2;
  deliver("ALPHA-100-1.dvl", next);
  receive_here();
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("Zeus@ALPHA"));
}

TEST_F(Exchange, AHubWritesOneFilePerLinkWithEverythingNewButNothingBack) {
  hold_list({"ALPHA", "BETA", "GAMMA"}, "BETA");
  Packet p = packet("ALPHA", 1);
  deliver("ALPHA-100-1.dvl", p);
  deliver("GAMMA-100-1.dvl", packet("GAMMA", 1));
  receive_here();
  EXPECT_TRUE(names_in("to_gamma").empty());  // passed on with the next send
  send_here();
  ASSERT_EQ(names_in("to_alpha").size(), 1u);
  ASSERT_EQ(names_in("to_gamma").size(), 1u);
  std::vector<Packet> to_alpha = sent_to("to_alpha"), to_gamma = sent_to("to_gamma");
  // BETA's own packet comes first, followed by what it passes on. ALPHA's packet is not returned
  // to ALPHA, so each link gets two packets and not three.
  ASSERT_EQ(to_alpha.size(), 2u);
  EXPECT_EQ(to_alpha[0].origin, "BETA");
  EXPECT_EQ(to_alpha[1].origin, "GAMMA");
  ASSERT_EQ(to_gamma.size(), 2u);
  EXPECT_EQ(to_gamma[1], p);  // unchanged, with ALPHA's signature
  EXPECT_FALSE(dir.has("LEAGUE.RLY"));
  // A copy straight from its origin is passed on again (a board asked for
  // it); one that came by way of another hub is not.
  clear("to_alpha");
  clear("to_gamma");
  deliver("ALPHA-100-1.dvl", p);
  // The content is the same GAMMA packet as before; only the name, which begins with HUB2 instead
  // of GAMMA, shows that another hub carried it. It is not passed on again, which keeps hubs from
  // sending copies round in circles.
  deliver("HUB2-7-1.dvl", packet("GAMMA", 1));
  receive_here();
  send_here();
  // BETA's new packet plus ALPHA's repeated one. The link to ALPHA gets only BETA's, as GAMMA's
  // copy came through a hub.
  EXPECT_EQ(sent_to("to_gamma").size(), 2u);
  EXPECT_EQ(sent_to("to_alpha").size(), 1u);
  EXPECT_TRUE(errors.empty());
}

// With its 1000000 the placeholder would dwarf Hermes, so it has to be left out of the packet and
// the bulletin alike. Banished Hades stays in the roster, with that standing. Only a send runs
// here, so send writes the bulletin too.
TEST_F(Exchange, ANewGamesPlaceholderGodIsLeftOutOfTheRosterAndTheTopTen) {
  // What dvconfig's new game puts first: "The Immortal" of player "ABC XYZ".
  dir.put("USERS.DAT",
          std::string("The Immortal\r\nABC XYZ\r\n1000000\r\n10\r\n10\r\n10\r\nNone\r\nNone\r\n"
                      "\r\nBlind Masses\r\n100\r\n100\r\n100\r\n") +
              kUsers);
  send_here();
  std::vector<Packet> out = sent_to("to_alpha");
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].gods.size(), 2u);
  EXPECT_EQ(out[0].gods[0].name, "Hermes");
  EXPECT_EQ(out[0].gods[1].standing, Standing::kBanished);
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("1. Hermes@BETA"));
  EXPECT_THAT(dir.get("LEAGUE.BLT"), Not(HasText("Immortal")));
}

TEST_F(Exchange, TheCoordinatorSignsTheListTakesItAndSendsItToEveryLink) {
  const std::string text = "ALPHA " + key_text(key_of(1).public_key()) + "\nBETA " +
                           key_text(key_of(2).public_key()) + " HUB\n";
  EXPECT_THROW(publish_board_list(files, spool, config, key_of(2), text, false, clock, report),
               ConfigError);  // only the coordinator's key signs
  // The flag after the text chooses whether a new game starts. From the held issue 1 of game 1,
  // `false` gives issue 2 of game 1 and `true` issue 3 of game 2; the file names BETA-L1-2 and
  // BETA-L2-3 show game, then issue. The attempt refused above used up no issue number.
  publish_board_list(files, spool, config, key_of(9), text, false, clock, report);
  publish_board_list(files, spool, config, key_of(9), text, true, clock, report);
  DecodedList held = decode_board_list(dir.get("LEAGUE.LST"), key_of(9).public_key());
  ASSERT_TRUE(held.ok);
  EXPECT_EQ(held.list.issue, 3u);
  EXPECT_EQ(held.list.game, 2u);
  EXPECT_TRUE(held.list.find("BETA")->hub);
  EXPECT_EQ(names_in("to_alpha"), (std::vector<std::string>{"BETA-L1-2.dvl", "BETA-L2-3.dvl"}));
  EXPECT_EQ(load_state(files).game, 2u);
}

TEST_F(Exchange, AStepWaitsForTheGameLockAndChangesNothingWhenItStaysTaken) {
  deliver("ALPHA-100-5.dvl", packet("ALPHA", 5));
  const std::string before = dir.get("LEAGUE.DAT");
  // Holds the lock until the end of the test, so both steps run out of patience. Waiting goes
  // through the fake clock, which adds up the time slept without really waiting.
  dv::testing::LockHolder other(dir / game::kLockFile);
  EXPECT_THROW(receive_here(), platform::LockBusy);
  EXPECT_THROW(send_here(), platform::LockBusy);
  EXPECT_EQ(inbound().size(), 1u);
  EXPECT_EQ(dir.get("LEAGUE.DAT"), before);
  EXPECT_GE(clock.total_slept(), game::kLockWait);
}

TEST_F(Exchange, AMissingDirectoryIsAConfigurationError) {
  config.inbound = "nowhere";
  EXPECT_THROW(receive_here(), ConfigError);
  // Only GAMMA's directory is wrong while ALPHA's exists; one bad link is enough to stop the send.
  config.links[1].directory = "nowhere";
  EXPECT_THROW(send_here(), ConfigError);
}

// An unreadable state must not be replaced by an empty one: the record of packets already applied
// would be lost. The step therefore stops with one report, and the packet stays in "in" for a
// later run.
TEST_F(Exchange, ADamagedStateFileStopsTheStepAndStaysAsItWas) {
  dir.put("LEAGUE.DAT", "DVLEAGUE-STATE 2\r\nGAME x\r\n");
  deliver("ALPHA-100-5.dvl", packet("ALPHA", 5));
  EXPECT_THROW(receive_here(), platform::RuntimeError);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(dir.get("LEAGUE.DAT"), "DVLEAGUE-STATE 2\r\nGAME x\r\n");
  EXPECT_EQ(inbound().size(), 1u);
}

TEST(StateFile, RoundTripsEveryPart) {
  LeagueState s;
  s.game = 3;
  s.epoch = 20240501100500;
  s.sequence = 9;
  s.sent = "2024-05-01 10:05:00";
  s.sending = {8, 9};
  BoardState& b = s.board("ALPHA");
  b.gods = {{"Zeus", "", 1, 1, 0, Standing::kActive}};
  b.epoch = b.roster_epoch = 7;
  b.roster_sequence = 8;
  b.mark_seen(8);
  // Packet 1 was not seen, so 8 and 3 both stay above the floor as single numbers, which makes the
  // encoder write a list with gaps in it.
  b.mark_seen(3);
  b.ack_epoch_of = 7;
  b.ack_sequence_of = 8;
  b.ack = {"BETA", 20240501100500, 5, 9, {7}};
  s.queued.push_back({});
  s.queued[0] = {"Hermes", "BETA", "Zeus", {"a", "", "", "", "e"}};
  s.delivering = {{"Hermes", "Zeus@ALPHA", {"x", "", "", "", ""}}};
  LeagueState back = decode_state(encode_state(s));
  // Comparing the two texts cannot notice a field that the encoder leaves out both times, so the
  // seen numbers and the acknowledgement are also looked up directly.
  EXPECT_EQ(encode_state(back), encode_state(s));
  EXPECT_TRUE(back.find_board("ALPHA")->has_seen(3));
  EXPECT_FALSE(back.find_board("ALPHA")->has_seen(4));
  EXPECT_EQ(back.find_board("ALPHA")->ack.missing, std::vector<uint64_t>{7});
}

// The older layout has an unsigned roster with a score of 2147483647. Its boards are discarded on
// reading and the numbering goes back to 0, while the queued letter, written on this board, is
// carried over.
TEST(StateFile, AStateOfTheVersionBeforeKeepsItsLettersAndNothingUnsigned) {
  const std::string v1 =
      "DVLEAGUE-STATE 1\r\nSEQUENCE 20240501100500\r\nSENT 2024-05-01 10:05:00\r\nSENDING 0\r\n"
      "BOARDS 1\r\nBOARD ALPHA\r\nLAST 7\r\nLASTTIME\r\nRECEIVED\r\nFLOOR 0\r\nSEEN 7\r\n"
      "ROSTER 7\r\nROSTERTIME\r\nGODS 1\r\nGOD Cheat\r\nFAITH\r\nFOLLOWERS 1\r\n"
      "RESPECT 1\r\nSCORE 2147483647\r\nSTANDING ACTIVE\r\n"
      "QUEUED 1\r\nLETTER Zeus@ALPHA\r\nSENDER Hermes\r\nLINE kept\r\nLINE\r\nLINE\r\n"
      "LINE\r\nLINE\r\nDELIVERING 0\r\nDELIVERIES 0\r\nEND\r\n";
  LeagueState s = decode_state(v1);
  EXPECT_TRUE(s.boards.empty());
  EXPECT_EQ(s.epoch, 0u);  // numbers afresh
  ASSERT_EQ(s.queued.size(), 1u);
  EXPECT_EQ(s.queued[0].line[0], "kept");
}

// The floor is the last number of the unbroken run. After 1, 2, 4 and 5 it is 2; when 3 arrives it
// moves past the stored 4 and 5 to 5, and the list of single numbers is empty.
TEST(StateFile, TheFloorFollowsNumbersWithoutAGapAndPastTheWindowGivesUpTheOldest) {
  BoardState b;
  for (uint64_t n : {1, 2, 4, 5}) b.mark_seen(n);
  EXPECT_EQ(b.floor, 2u);
  EXPECT_EQ(b.missing(), std::vector<uint64_t>{3});
  b.mark_seen(3);
  EXPECT_EQ(b.floor, 5u);
  EXPECT_TRUE(b.seen.empty());
  // Marks 7, 9, 11 and so on, each leaving a gap before it, one more than the window holds. To
  // make room, the wait for 6 is given up and the floor moves to 7, leaving kSeenWindow numbers
  // above it. The gaps between those outnumber what a packet may list, so have() cuts them off.
  for (uint64_t n = 1; n <= kSeenWindow + 1; ++n) b.mark_seen(5 + 2 * n);
  EXPECT_EQ(b.seen.size(), kSeenWindow);
  EXPECT_EQ(b.floor, 7u);  // 6 given up
  EXPECT_EQ(b.have().missing.size(), kMaxMissingListed);
}

}  // namespace
}  // namespace dv::league
