// Send and receive in a game directory of board BETA: packets applied at
// most once and whole, in any order, rejected ones in BAD/ and logged, a
// hub's relays, and the steps a crash cut short finished by the next run.
#include "league/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/game_lock.h"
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

namespace fs = std::filesystem;

// USERS.DAT of BETA: Hermes (active) and Hades (banished).
const char* const kUsers =
    "Hermes\r\nBOB TWO\r\n 150\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nRunners\r\n 1\r\n 1\r\n 1\r\n"
    "Hades\r\nDAN FOUR\r\n 0\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nShades\r\n 1\r\n 1\r\n 1\r\n";

std::string message(const std::string& from, const std::string& to, const std::string& line1) {
  return from + "\r\n" + to + "\r\n" + line1 + "\r\n\r\n\r\n\r\n\r\n";
}

class Exchange : public ::testing::Test {
 protected:
  Exchange() : report(files, clock, [this](const std::string& t) { errors.push_back(t); }) {
    dir.put("USERS.DAT", kUsers);
    dir.put("MESSAGES.DAT", message("Placeholder", "Nobody", "x"));
    for (const char* d : {"in", "to_alpha", "to_gamma"}) fs::create_directory(dir / d);
    config = parse_config(links());
  }

  static Packet packet(const std::string& origin, uint64_t sequence,
                       std::vector<RosterGod> gods = {}) {
    Packet p;
    p.league = "Northern Realms";
    p.origin = p.from = origin;
    p.sequence = sequence;
    p.time = "2024-05-01 10:05:00";
    p.gods = gods.empty() ? std::vector<RosterGod>{{"Zeus", "Zeusians", 5000, 5, 250,
                                                    Standing::kActive}}
                          : gods;
    return p;
  }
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
    return "Northern Realms\nBETA\n" + dir / "in" + "\nALPHA " + dir / "to_alpha" + "\nGAMMA " +
           dir / "to_gamma" + "\n" + more;
  }
  void deliver(const std::string& name, const Packet& p) { dir.put("in/" + name, encode_packet(p)); }
  void deliver(const std::string& name, const std::string& bytes) { dir.put("in/" + name, bytes); }
  std::vector<std::string> inbound() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "in"))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    return names;
  }
  // The messages BETA's MESSAGES.DAT holds after its placeholder.
  std::string new_letters() const {
    return dir.get("MESSAGES.DAT").substr(message("Placeholder", "Nobody", "x").size());
  }

  dv::testing::TempDir dir;
  platform::posix::PosixFiles files{dir.path()};
  platform::posix::PosixSpool spool;  // the mailer's directories  // the game directory's
  dv::testing::FakeClock clock{{2024, 5, 2, 8, 0, 0, 0}};
  std::vector<std::string> errors;
  Report report;
  LeagueConfig config;
};

TEST_F(Exchange, ReceiveAppliesRosterAndLettersForThisBoardThenRemovesThePacket) {
  Packet p = packet("ALPHA", 5);
  p.letters = {letter("hermes", "beta", "Hello Hermes"), letter("Ares", "GAMMA", "not ours")};
  deliver("ALPHA-5.dvl", p);
  receive(files, spool, config, clock, report);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(new_letters(), message("Zeus@ALPHA", "Hermes", "Hello Hermes"));
  EXPECT_TRUE(inbound().empty());
  LeagueState s = load_state(files);
  const BoardState* alpha = s.find_board("ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->gods, p.gods);
  EXPECT_EQ(alpha->received, "2024-05-02 08:00:00");
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("1. Zeus@ALPHA"));
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("2. Hermes@BETA"));
  EXPECT_TRUE(dir.has("LEAGUEG.BLT"));
  EXPECT_THAT(dir.get("LEAGUE.LOG"),
              HasText("applied ALPHA-5.dvl: packet 5 of ALPHA, 1 god, 2 letters"));
}

TEST_F(Exchange, APacketIsAppliedOnceAndAnOlderRosterNeverWins) {
  Packet newer = packet("ALPHA", 7, {{"Zeus", "Z", 9000, 5, 450, Standing::kActive}});
  newer.letters = {letter("Hermes", "BETA", "seven")};
  Packet older = packet("ALPHA", 6, {{"Zeus", "Z", 10, 5, 1, Standing::kActive}});
  older.letters = {letter("Hermes", "BETA", "six")};
  deliver("ALPHA-7.dvl", newer);
  receive(files, spool, config, clock, report);
  deliver("ALPHA-7.dvl", newer);  // delivered twice, once renamed by the mailer
  deliver("ALPHA-7.dvl.1", newer);
  deliver("ALPHA-6.dvl", older);  // and one out of order
  receive(files, spool, config, clock, report);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(new_letters(), message("Zeus@ALPHA", "Hermes", "seven") +
                               message("Zeus@ALPHA", "Hermes", "six"));
  LeagueState s = load_state(files);
  EXPECT_EQ(s.find_board("ALPHA")->gods, newer.gods);
  EXPECT_EQ(s.find_board("ALPHA")->last_sequence, 7u);
  EXPECT_TRUE(inbound().empty());
  const std::string log = dir.get("LEAGUE.LOG");
  EXPECT_THAT(log, HasText("was applied before"));
  EXPECT_THAT(log, HasText("older than the one held; ignored"));
}

TEST_F(Exchange, RejectedPacketsGoToBadAndTheRestOfTheBatchGoesOn) {
  std::string corrupted = encode_packet(packet("ALPHA", 1));
  corrupted[corrupted.find("Zeusians")] = 'X';
  Packet stranger = packet("OMEGA", 1);
  Packet relayed_stranger = packet("OMEGA", 2);
  relayed_stranger.from = "GAMMA";
  Packet other_league = packet("ALPHA", 3);
  other_league.league = "Southern Seas";
  Packet long_line = packet("ALPHA", 4, {{"Kept", "Out", 1, 1, 0, Standing::kActive}});
  std::string long_bytes = encode_packet(long_line);
  Packet good = packet("GAMMA", 9);
  deliver("a-corrupted.dvl", corrupted);
  deliver("b-stranger.dvl", stranger);
  deliver("c-relayed.dvl", relayed_stranger);
  deliver("d-league.dvl", other_league);
  deliver("e-huge.dvl", std::string(kMaxPacketBytes + 1, 'x'));
  deliver("f-good.dvl", good);
  deliver("g-notes.txt", "not a packet");  // not ours: left alone
  deliver(".h-partial.dvl", "");             // a temporary: left alone
  receive(files, spool, config, clock, report);
  EXPECT_EQ(errors.size(), 5u);
  for (const char* name : {"a-corrupted.dvl", "b-stranger.dvl", "c-relayed.dvl", "d-league.dvl",
                           "e-huge.dvl"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(dir.has(std::string("in/BAD/") + name));
    EXPECT_THAT(dir.get("LEAGUE.LOG"), HasText(std::string("rejected ") + name));
  }
  EXPECT_THAT(errors[0], HasText("checksum"));
  std::vector<std::string> left = inbound();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".h-partial.dvl", "g-notes.txt"}));
  LeagueState s = load_state(files);
  EXPECT_EQ(s.find_board("ALPHA"), nullptr);
  EXPECT_NE(s.find_board("GAMMA"), nullptr);
  EXPECT_EQ(s.find_board("OMEGA"), nullptr);
}

TEST_F(Exchange, APacketWithOneBadLetterIsNotAppliedAtAll) {
  Packet p = packet("ALPHA", 4, {{"Kept", "Out", 1, 1, 0, Standing::kActive}});
  p.letters = {letter("Hermes", "BETA", "fine"), letter("Hermes", "BETA", "x")};
  std::string bytes = encode_packet(p);
  // The second letter's line made 76 long, and the packet sealed again, as a
  // board that does not check its letters would send it.
  bytes = bytes.substr(0, bytes.rfind("END "));
  bytes.replace(bytes.rfind("LINE x"), 6, "LINE " + std::string(76, 'x'));
  char seal[16];
  std::snprintf(seal, sizeof seal, "%08X", crc32(bytes));
  deliver("ALPHA-4.dvl", bytes + "END " + seal + "\r\n");
  receive(files, spool, config, clock, report);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasText("75 characters"));
  EXPECT_EQ(new_letters(), "");
  EXPECT_EQ(load_state(files).find_board("ALPHA"), nullptr);
}

TEST_F(Exchange, AHubRelaysANewPacketOnceToItsOtherLinks) {
  config.hub = true;
  Packet p = packet("ALPHA", 5);
  deliver("ALPHA-5.dvl", p);
  receive(files, spool, config, clock, report);
  EXPECT_FALSE(dir.has("to_alpha/ALPHA-5.dvl"));
  Decoded relayed = decode_packet(dir.get("to_gamma/ALPHA-5.dvl"));
  ASSERT_EQ(relayed.fault, Fault::kNone);
  EXPECT_EQ(relayed.packet.from, "BETA");
  EXPECT_EQ(relayed.packet.origin, "ALPHA");
  EXPECT_EQ(relayed.packet.gods, p.gods);
  fs::remove(dir / "to_gamma/ALPHA-5.dvl");
  deliver("ALPHA-5.dvl", p);
  receive(files, spool, config, clock, report);
  EXPECT_FALSE(dir.has("to_gamma/ALPHA-5.dvl"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Exchange, AHubKeepsAPacketItCouldNotRelayAndTakesOneCopyOfTwoInABatch) {
  config.hub = true;
  fs::remove(dir / "to_gamma");
  deliver("ALPHA-5.dvl", packet("ALPHA", 5));
  receive(files, spool, config, clock, report);
  ASSERT_EQ(errors.size(), 2u);  // the failed write, and the packet kept
  EXPECT_EQ(inbound(), std::vector<std::string>{"ALPHA-5.dvl"});
  EXPECT_EQ(load_state(files).find_board("ALPHA"), nullptr);
  fs::create_directory(dir / "to_gamma");
  Packet p = packet("ALPHA", 6);
  p.letters = {letter("Hermes", "BETA", "once")};
  deliver("ALPHA-6.dvl", p);
  deliver("ALPHA-6.dvl.1", p);  // the mailer's second copy, in the same batch
  receive(files, spool, config, clock, report);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(inbound().empty());
  EXPECT_EQ(new_letters(), message("Zeus@ALPHA", "Hermes", "once"));
  EXPECT_TRUE(dir.has("to_gamma/ALPHA-5.dvl"));
  EXPECT_TRUE(dir.has("to_gamma/ALPHA-6.dvl"));
}

TEST_F(Exchange, ABoardTakesARelayOfALinkedOriginAndDropsItsOwnPacketComeBack) {
  Packet relay = packet("GAMMA", 3);
  relay.from = "ALPHA";
  deliver("GAMMA-3.dvl", relay);
  Packet mine = packet("BETA", 1);
  mine.from = "GAMMA";  // a hub that sent it back
  deliver("BETA-1.dvl", mine);
  receive(files, spool, config, clock, report);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(inbound().empty());
  LeagueState s = load_state(files);
  EXPECT_NE(s.find_board("GAMMA"), nullptr);
  EXPECT_EQ(s.find_board("BETA"), nullptr);
}

TEST_F(Exchange, ANewGamesPlaceholderGodIsLeftOutOfTheRosterAndTheTopTen) {
  // What dvconfig's new game puts first: "The Immortal" of player "ABC XYZ".
  dir.put("USERS.DAT",
          std::string("The Immortal\r\nABC XYZ\r\n1000000\r\n10\r\n10\r\n10\r\nNone\r\nNone\r\n"
                      "\r\nBlind Masses\r\n100\r\n100\r\n100\r\n") +
              kUsers);
  send(files, spool, config, clock, report);
  Decoded sent = decode_packet(dir.get("to_alpha/BETA-20240502080000.dvl"));
  ASSERT_EQ(sent.fault, Fault::kNone) << sent.reason;
  ASSERT_EQ(sent.packet.gods.size(), 2u);
  EXPECT_EQ(sent.packet.gods[0].name, "Hermes");
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("1. Hermes@BETA"));
  EXPECT_THAT(dir.get("LEAGUE.BLT"), ::testing::Not(HasText("Immortal")));
}

TEST_F(Exchange, SendWritesOnePacketPerLinkDirectoryWithTheQueuedLetters) {
  config = parse_config(links("DELTA " + dir / "to_gamma" + "\n"));
  LeagueState s;
  s.queued = {letter("Zeus", "ALPHA", "to you")};
  save_state(files, s);
  send(files, spool, config, clock, report);
  send(files, spool, config, clock, report);  // the same second: the number still grows
  EXPECT_TRUE(errors.empty());
  const std::string first = "BETA-20240502080000.dvl", second = "BETA-20240502080001.dvl";
  for (const char* d : {"to_alpha/", "to_gamma/"}) {
    SCOPED_TRACE(d);
    Decoded one = decode_packet(dir.get(d + first));
    ASSERT_EQ(one.fault, Fault::kNone) << one.reason;
    EXPECT_EQ(one.packet.origin, "BETA");
    ASSERT_EQ(one.packet.gods.size(), 2u);
    EXPECT_EQ(one.packet.gods[1].standing, Standing::kBanished);
    EXPECT_EQ(one.packet.letters, s.queued);
    Decoded two = decode_packet(dir.get(d + second));
    ASSERT_EQ(two.fault, Fault::kNone);
    EXPECT_TRUE(two.packet.letters.empty());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "to_gamma"), fs::directory_iterator()), 2);
  LeagueState after = load_state(files);
  EXPECT_EQ(after.sequence, 20240502080001u);
  EXPECT_EQ(after.sending, 0u);
  EXPECT_TRUE(after.queued.empty());
  EXPECT_THAT(dir.get("LEAGUE.BLT"), HasText("Hermes@BETA"));
}

TEST_F(Exchange, TheNextRunFinishesWhatACrashCutShort) {
  // A send that stopped after saving its packet, and a receive that stopped
  // before appending its letters.
  Packet mine = packet("BETA", 42);
  dir.put("LEAGUE.PKT", encode_packet(mine));
  LeagueState s;
  s.sequence = 42;
  s.sending = 42;
  s.delivering_from = dir.get("MESSAGES.DAT").size();
  s.delivering = {{"Hermes", "Zeus@ALPHA", {"late", "", "", "", ""}}};
  save_state(files, s);
  receive(files, spool, config, clock, report);
  EXPECT_EQ(dir.get("to_alpha/BETA-42.dvl"), encode_packet(mine));
  EXPECT_EQ(dir.get("to_gamma/BETA-42.dvl"), encode_packet(mine));
  EXPECT_EQ(new_letters(), message("Zeus@ALPHA", "Hermes", "late"));
  LeagueState after = load_state(files);
  EXPECT_EQ(after.sending, 0u);
  EXPECT_TRUE(after.delivering.empty());
  // Letters that made it in before the crash are not appended again.
  after.delivering_from = 1;
  after.delivering = s.delivering;
  save_state(files, after);
  receive(files, spool, config, clock, report);
  EXPECT_EQ(new_letters(), message("Zeus@ALPHA", "Hermes", "late"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Exchange, AStepWaitsForTheGameLockAndChangesNothingWhenItStaysTaken) {
  deliver("ALPHA-5.dvl", packet("ALPHA", 5));
  dv::testing::LockHolder other(dir / game::kLockFile);
  EXPECT_THROW(receive(files, spool, config, clock, report), platform::LockBusy);
  EXPECT_THROW(send(files, spool, config, clock, report), platform::LockBusy);
  EXPECT_EQ(inbound().size(), 1u);
  EXPECT_FALSE(dir.has("LEAGUE.DAT"));
  EXPECT_GE(clock.total_slept(), game::kLockWait);
}

TEST_F(Exchange, AMissingDirectoryIsAConfigurationError) {
  config.inbound = "nowhere";
  EXPECT_THROW(receive(files, spool, config, clock, report), ConfigError);
  config.links[1].directory = "nowhere";
  EXPECT_THROW(send(files, spool, config, clock, report), ConfigError);
}

TEST_F(Exchange, ADamagedStateFileStopsTheStepAndStaysAsItWas) {
  dir.put("LEAGUE.DAT", "DVLEAGUE-STATE 1\r\nSEQUENCE x\r\n");
  deliver("ALPHA-5.dvl", packet("ALPHA", 5));
  EXPECT_THROW(receive(files, spool, config, clock, report), platform::RuntimeError);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(dir.get("LEAGUE.DAT"), "DVLEAGUE-STATE 1\r\nSEQUENCE x\r\n");
  EXPECT_EQ(inbound().size(), 1u);
}

TEST(StateFile, RoundTripsEveryPart) {
  LeagueState s;
  s.sequence = 9;
  s.sent = "2024-05-01 10:05:00";
  s.sending = 9;
  BoardState& b = s.board("ALPHA");
  b.gods = {{"Zeus", "", 1, 1, 0, Standing::kActive}};
  b.roster_sequence = b.last_sequence = 8;
  b.mark_seen(8);
  b.mark_seen(3);
  s.queued.push_back({});
  s.queued[0] = {"Hermes", "BETA", "Zeus", {"a", "", "", "", "e"}};
  s.delivering_from = 77;
  s.delivering = {{"Hermes", "Zeus@ALPHA", {"x", "", "", "", ""}}};
  LeagueState back = decode_state(encode_state(s));
  EXPECT_EQ(encode_state(back), encode_state(s));
  EXPECT_TRUE(back.find_board("ALPHA")->has_seen(3));
  EXPECT_FALSE(back.find_board("ALPHA")->has_seen(4));
}

TEST(StateFile, TheSeenWindowMovesItsOldestNumbersIntoTheFloor) {
  BoardState b;
  for (uint64_t n = 1; n <= kSeenWindow + 10; ++n) b.mark_seen(n * 2);
  EXPECT_EQ(b.seen.size(), kSeenWindow);
  EXPECT_EQ(b.floor, 20u);
  EXPECT_TRUE(b.has_seen(19));  // below the floor: too old to apply
  EXPECT_FALSE(b.has_seen(21));
}

}  // namespace
}  // namespace dv::league
