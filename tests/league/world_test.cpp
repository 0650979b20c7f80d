// One game world across the league, on board BETA: acts of other boards'
// gods settled on its gods once and in one order, what that leaves (the
// notices, the news bulletins, the attacker's letter, the record every
// board's news takes), and LEAGUEW.DAT read back as written.
#include "league/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/datafiles.h"
#include "league/board_list.h"
#include "league/config.h"
#include "league/exchange.h"
#include "league/game_link.h"
#include "league/news.h"
#include "league/packet.h"
#include "league/settle.h"
#include "league/text_lines.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_spool.h"
#include "tests/testing/fakes.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::league {
namespace {

using dv::testing::HasText;
namespace fs = std::filesystem;

// USERS.DAT of BETA: Hermes with 150 followers and respect 30, and Hades.
const char* const kUsers =
    "Hermes\r\nBOB TWO\r\n 150\r\n 1\r\n 5\r\n 30\r\nNone\r\nNone\r\n\r\nRunners\r\n 1\r\n "
    "1\r\n 1\r\n"
    "Hades\r\nDAN FOUR\r\n 500\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nShades\r\n 1\r\n 1\r\n "
    "1\r\n";

// The tests sign and check with keys made here, so the same fill has to give the same key at every
// call.
SecretKey key_of(uint8_t fill) {
  std::array<uint8_t, 32> seed{};
  seed.fill(fill);
  return secret_key_from_seed(seed);
}

// ALPHA's key 1, BETA's 2, GAMMA's 3, the coordinator's 9.
SecretKey key_for(const std::string& board) {
  // Any name other than ALPHA and BETA gets GAMMA's key, so a fourth board would need a case of
  // its own here.
  return key_of(board == "ALPHA" ? 1 : board == "BETA" ? 2 : 3);
}

// The god is addressed as "hermes" while USERS.DAT holds "Hermes", so the tests that settle this
// act also rely on names being matched without regard to case.
game::FarAct miracle(const std::string& by, int32_t loss,
                     game::Outcome outcome = game::Outcome::kNone, int32_t cuts = 0) {
  return {
      .by = by, .to = {"hermes", "BETA"}, .followers = loss, .cuts = cuts, .outcome = outcome};
}

// A temporary directory plays BETA's game directory, with in for what arrives and one directory
// for each board it sends to. A test delivers packets, runs receive, and looks at the files or at
// what sent_to_alpha brings back. The fixture's name hides the game state's type, which the tests
// therefore write as league::World.
class World : public ::testing::Test {
 protected:
  World() : report(files, clock, [this](const std::string& t) { errors.push_back(t); }) {
    dir.put("USERS.DAT", kUsers);
    for (const char* d : {"in", "to_alpha", "to_gamma"}) fs::create_directory(dir / d);
    // The lines are the league, this board, the directory for arriving files, then one line with
    // an outgoing directory for each other board, and last the coordinator's public key.
    dir.put("LEAGUE.CFG", "Northern Realms\nBETA\n" + dir / "in" + "\nALPHA " + dir / "to_alpha" +
                              "\nGAMMA " + dir / "to_gamma" + "\nCOORDINATOR " +
                              key_text(key_of(9).public_key()) + "\n");
    config = load_config(files);
    BoardList l{"Northern Realms", 1, 1, "2024-05-01 10:00:00", {}};
    // The public keys listed are the partners of those deliver signs with, so a packet's origin
    // and its signature agree.
    for (const char* b : {"ALPHA", "BETA", "GAMMA"}) l.boards.push_back({b, key_for(b).public_key(), false});
    // The list is signed with key 9, the one LEAGUE.CFG names as the coordinator's.
    dir.put("LEAGUE.LST", encode_board_list(l, key_of(9)));
  }
  // The epoch stays at 100, so two packets of one board differ in order by their sequence alone.
  // The roster is Athena whoever acts, with a score that fits: 5000 times 5 over 100 is 250.
  // Ares's acts are settled although he is not on it.
  static Packet packet(const std::string& origin, uint64_t sequence,
                       std::vector<LeagueAct> acts) {
    Packet p;
    p.league = "Northern Realms";
    p.game = 1;
    p.origin = origin;
    p.epoch = 100;
    p.sequence = sequence;
    p.time = "2024-05-01 10:05:00";
    p.gods = {{"Athena", "Owls", 5000, 5, 250, Standing::kActive}};
    p.acts = std::move(acts);
    return p;
  }
  // The signing key follows the packet's origin. The file name is free, which lets a test swap the
  // names of two packets without touching their content.
  void deliver(const std::string& name, const Packet& p) {
    dir.put("in/" + name, encode_packet(p, key_for(p.origin)));
  }
  // Hermes's followers and respect as USERS.DAT holds them.
  std::pair<int32_t, float> hermes() {
    // The table is loaded from disk at each call, so the answer is what receive has written and
    // not a copy kept in memory.
    game::PlayerTable t;
    game::load_players(files, t);
    // Hermes is the first record of kUsers, and the first record sits in slot 1.
    return {t.slot[1].FOLLOWER, t.slot[1].RESPECT};
  }
  // The packet BETA's next send writes for ALPHA.
  Packet sent_to_alpha() {
    // The directory is emptied first, so that a file found after send is the one it has just
    // written. An earlier packet would otherwise be read in its place.
    for (const auto& e : fs::directory_iterator(dir.path() / "to_alpha")) fs::remove(e.path());
    send(files, spool, config, key_for("BETA"), clock, report);
    for (const auto& e : fs::directory_iterator(dir.path() / "to_alpha")) {
      const std::string bytes = dir.get("to_alpha/" + e.path().filename().string());
      // The last piece of the file is taken as the packet. The pieces are views into bytes, which
      // is why the file's content has a variable of its own here.
      Decoded d = decode_packet(file_pieces(bytes).back());
      EXPECT_EQ(d.fault, Fault::kNone) << d.reason;
      d.signed_bytes = {};
      return d.packet;
    }
    // Reached only when send left no file, since the loop returns at the first one.
    ADD_FAILURE() << "no packet for ALPHA";
    return {};
  }

  // Members are built in this order and the order matters: files needs the directory's path, and
  // report holds on to files, clock and, through its callback, errors.
  dv::testing::TempDir dir;
  platform::posix::PosixFiles files{dir.path()};
  platform::posix::PosixSpool spool;  // the mailer's directories
  dv::testing::FakeClock clock{{2024, 5, 2, 8, 0, 0, 0}};
  std::vector<std::string> errors;
  Report report;
  LeagueConfig config;
};

// Follows one act all the way: settled on Hermes, told to him at his login, put in the bulletins,
// and sent back to ALPHA with the next packet.
TEST_F(World, AMiracleIsSettledOnceAndToldToBothSides) {
  const Packet p =
      packet("ALPHA", 7, {{1, miracle("Athena", 60, game::Outcome::kBanished, 1)}});
  deliver("ALPHA-7.dvl", p);
  receive(files, spool, config, clock, report);
  deliver("ALPHA-7.dvl", p);  // delivered twice
  receive(files, spool, config, clock, report);
  EXPECT_TRUE(errors.empty());
  // The miracle takes 60 of his 150 followers, and the banishment leaves him with 0 and a respect
  // of 5. A second settling would show, because a loss suffered in Hell kills and takes the count
  // below 0.
  EXPECT_EQ(hermes(), (std::pair<int32_t, float>{0, 5}));

  // His notice waits for his login, once.
  std::unique_ptr<game::LeagueLink> link = open_game_link(files, clock);
  ASSERT_NE(link, nullptr);
  // Asked for in capitals and found all the same. Taking the notices also removes them, so the
  // same question a little later gets none.
  std::vector<game::FarNotice> notices = link->take_notices("HERMES");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].from_board, "ALPHA");
  // The loss told is the 60 the miracle took, not the whole 150 that are gone after the
  // banishment.
  EXPECT_EQ(notices[0].lost, 60);
  EXPECT_EQ(notices[0].act.outcome, game::Outcome::kBanished);
  EXPECT_TRUE(link->take_notices("Hermes").empty());

  const std::string line =
      "Athena@ALPHA's miracle cost Hermes@BETA 60 followers, and banished him";
  // One sentence in three forms: plain text after a blank, ANSI colour with a cursor move in place
  // of that blank, and an HTML list item.
  EXPECT_THAT(dir.get("LEAGUENW.BLT"), HasText(" " + line + "\r\n"));
  EXPECT_THAT(dir.get("LEAGUENG.BLT"), HasText("\x1b[1;31;40m\x1b[1C" + line));
  EXPECT_THAT(dir.get("LEAGUE.HTM"), HasText("<li>" + line + "</li>"));

  // The next send tells ALPHA: the record for every board's news, and the
  // letter to the attacker.
  Packet out = sent_to_alpha();
  ASSERT_EQ(out.settled.size(), 1u);
  EXPECT_EQ(out.settled[0].by_board, "ALPHA");
  EXPECT_EQ(out.settled[0].settled.lost, 60);
  ASSERT_EQ(out.letters.size(), 1u);
  EXPECT_EQ(out.letters[0].to_god, "Athena");
  EXPECT_EQ(out.letters[0].to_board, "ALPHA");
  EXPECT_EQ(out.letters[0].from_god, "Hermes");
  // Runners is the followers' name from Hermes's record in USERS.DAT; the packet from ALPHA does
  // not carry it.
  EXPECT_EQ(out.letters[0].line[1], "It cost me 60 of my Runners.");
  EXPECT_EQ(out.letters[0].line[2], "Your banishment took: I am in Hell.");
  // Sent once: the one after has neither.
  clock.advance(std::chrono::seconds(5));
  Packet last = sent_to_alpha();
  EXPECT_TRUE(last.letters.empty());
  EXPECT_TRUE(last.settled.empty());
}

// The result must not depend on which file is found first, or two deliveries of the same acts
// could end differently. Both packets are number 7, so the board id decides and ALPHA's act is
// settled before GAMMA's.
TEST_F(World, TwoBoardsActsAgainstOneGodGiveOneResultInEitherOrder) {
  // ALPHA's banishment first leaves him in Hell, where GAMMA's loss kills
  // him; the other way round he ends in Hell. Packet number, then board id.
  const Packet alpha =
      packet("ALPHA", 7, {{1, miracle("Athena", 100, game::Outcome::kBanished, 1)}});
  const Packet gamma = packet("GAMMA", 7, {{4, miracle("Ares", 10)}});
  std::string users[2];
  for (int order = 0; order < 2; ++order) {
    dir.put("USERS.DAT", kUsers);
    // Both files are removed so that the second round starts as if nothing had come in. With the
    // first round's state in place, the two packets would count as already received and be passed
    // over.
    fs::remove(dir / "LEAGUEW.DAT");
    fs::remove(dir / "LEAGUE.DAT");
    deliver(order == 0 ? "1.dvl" : "2.dvl", alpha);
    deliver(order == 0 ? "2.dvl" : "1.dvl", gamma);
    receive(files, spool, config, clock, report);
    users[order] = dir.get("USERS.DAT");
  }
  EXPECT_EQ(users[0], users[1]);
  // The banishment leaves him at 0 and the loss of 10 then takes him to -10, which is dead.
  // Settled the other way, 150 less 10 would leave him alive to be banished, so -10 proves the
  // order as well as the sameness.
  EXPECT_EQ(hermes().first, -10);
  // A later packet of GAMMA's comes after; a god already dead stays dead.
  deliver("3.dvl", packet("GAMMA", 8, {{5, miracle("Ares", 10, game::Outcome::kBanished)}}));
  receive(files, spool, config, clock, report);
  EXPECT_EQ(hermes().first, -10);
  EXPECT_THAT(dir.get("LEAGUENW.BLT"),
              HasText("Ares@GAMMA's miracle found Hermes@BETA already dead"));
}

TEST_F(World, AnActAgainstAGodTheBoardHasNotIsVoid) {
  game::FarAct a = miracle("Athena", 60);
  a.to.god = "Nobody";
  deliver("ALPHA-7.dvl", packet("ALPHA", 7, {{1, a}}));
  // The file is compared as a whole, so neither Hermes nor Hades may change by a byte. Delivering
  // touches only the in directory, so this copy is still the state before the act.
  const std::string before = dir.get("USERS.DAT");
  receive(files, spool, config, clock, report);
  EXPECT_EQ(dir.get("USERS.DAT"), before);
  EXPECT_THAT(dir.get("LEAGUE.LOG"),
              HasText("act 1 of ALPHA is against Nobody, whom this board has not; void"));
}

TEST_F(World, ASettlementCutShortIsFinishedByTheNextRun) {
  // The run ended after recording Hermes's records and before USERS.DAT.
  league::World w;
  // The record holds the values before and after: followers from 150 to 90, respect from 30 to 5.
  // USERS.DAT still has 150 and 30, and no packet is waiting, so only the pending record can bring
  // about the new values.
  w.pending.push_back({"Hermes", 150, 90, 30, 5, 5, 5});
  save_world(files, w);
  receive(files, spool, config, clock, report);
  EXPECT_EQ(hermes(), (std::pair<int32_t, float>{90, 5}));
  EXPECT_TRUE(load_world(files).pending.empty());
}

// Acts done in the game wait in the stored world until a send takes them. They are numbered in the
// order given, from 1 in a fresh world, and the waiting list is empty once the packet is written.
TEST_F(World, TheGamesActsLeaveWithTheNextSendNumbered) {
  std::unique_ptr<game::LeagueLink> link = open_game_link(files, clock);
  ASSERT_NE(link, nullptr);
  link->act({{.by = "Hermes", .to = {"Athena", "ALPHA"}, .followers = 40}});
  link->act({{.kind = game::ActKind::kRespect,
              .by = "Hermes",
              .to = {"Athena", "ALPHA"},
              .respect = 3}});
  Packet out = sent_to_alpha();
  ASSERT_EQ(out.acts.size(), 2u);
  EXPECT_EQ(out.acts[0].id, 1u);
  EXPECT_EQ(out.acts[1].id, 2u);
  EXPECT_EQ(out.acts[0].act.followers, 40);
  EXPECT_EQ(out.acts[1].act.kind, game::ActKind::kRespect);
  EXPECT_TRUE(load_world(files).outbound.empty());
}

// An empty letter_end expects the third line to be empty, while a null one means that no letter is
// looked at, as for works and shows of respect.
TEST(WorldTexts, TheNewsLineAndTheAttackersLetterForEachOutcome) {
  using game::ActKind;
  using game::Outcome;
  const struct {
    game::FarAct act;
    bool took;
    const char* news;
    const char* letter_end;  // the letter's third line (or second, for the dead)
  } kCases[] = {
      {miracle("Athena", 312), true, "Athena@ALPHA's miracle cost Hermes@BETA 312 followers",
       ""},
      {miracle("Athena", 60, Outcome::kKilled, 2), true,
       "Athena@ALPHA's miracle cost Hermes@BETA 60 followers, and killed him",
       "Your kill took: I am dead."},
      {miracle("Athena", 60, Outcome::kEluded, 2), true,
       "Athena@ALPHA's miracle cost Hermes@BETA 60 followers; he eluded the kill",
       "I eluded your kill; we both woke up in Hell."},
      {miracle("Athena", 60, Outcome::kSpared), true,
       "Athena@ALPHA's miracle cost Hermes@BETA 60 followers; the banishment failed",
       "Your banishment failed: the gods gave me 1000 followers."},
      {miracle("Athena", 60), false, "Athena@ALPHA's miracle found Hermes@BETA already dead",
       "I was already dead: it found nothing to take."},
      {{.kind = ActKind::kWork, .by = "Athena", .to = {"Hermes", "BETA"}, .followers = 100},
       true,
       "Athena@ALPHA worked with Hermes@BETA: 100 followers for him",
       nullptr},
      {{.kind = ActKind::kRespect, .by = "Athena", .to = {"Hermes", "BETA"}, .respect = 3},
       true,
       "Athena@ALPHA showed Hermes@BETA respect",
       nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.news);
    game::FarAct act = c.act;
    // miracle() writes the name in lower case and the texts print it as it stands in the act, so
    // it is set to the spelling expected in the news.
    act.to.god = "Hermes";
    // An act that did not take has lost nothing, so the loss is 0 even though the act itself still
    // asks for 60.
    SettledAct s{
        "ALPHA", "2024-05-01 10:05:00", {act, "ALPHA", c.took ? act.followers : 0, c.took}};
    EXPECT_EQ(news_line(s), c.news);
    if (!c.letter_end) continue;
    LeagueLetter l = result_letter(s, "Runners");
    EXPECT_EQ(l.line[0], "Your miracle reached me on board BETA.");
    // A dead god has no loss to report, so the line about the followers is left out and the
    // outcome moves up from the third line to the second.
    EXPECT_EQ(c.took ? l.line[2] : l.line[1], c.letter_end);
  }
}

TEST(StandingsPage, ShowsCp437NamesAsUnicodeAndEscapesTheRest) {
  LeagueConfig c = parse_config("Northern Realms\nBETA\nin\nALPHA out\nCOORDINATOR " +
                                key_text(key_of(9).public_key()) + "\n");
  LeagueState s;
  // Byte 94 hex is an o with two dots in CP437, and C3 B6 in UTF-8. The followers' name holds
  // markup, which has to reach the page as text.
  s.board("ALPHA").gods = {{"Th\x94r", "<b>Hammers</b>", 900, 100, 900, Standing::kActive}};
  const std::vector<RosterGod> own = {
      {"Hermes", "Runners & Co", 150, 30, 45, Standing::kActive}};
  league::World w;
  w.add_point({"2024-05-01 10:05:00", {{"Th\x94r@ALPHA", 900}, {"Hermes@BETA", 45}}});
  const std::string page = standings_page(c, s, own, w, {2024, 5, 2, 8, 0, 0, 0});
  EXPECT_THAT(page, HasText("<td>Th\xC3\xB6r</td><td>ALPHA</td>"));
  EXPECT_THAT(page, HasText("&lt;b&gt;Hammers&lt;/b&gt;"));
  EXPECT_THAT(page, HasText("Runners &amp; Co"));
  EXPECT_THAT(page, HasText("<polyline"));
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // This looks for the byte and not the character, so the page may not hold any UTF-8 character
  // with that byte in it either, such as a long dash, which is E2 80 94.
  EXPECT_EQ(page.find('\x94'), std::string::npos);
}

// Fills the parts of the state with at least one entry each, so that a field forgotten in the
// writing or the reading makes the comparison fail.
TEST(WorldFile, IsReadBackAsWrittenAndRefusedWhenDamaged) {
  league::World w;
  w.last_act = 9;
  w.outbound = {{9, miracle("Hermes", 5)}};
  SettledAct s{"ALPHA", "2024-05-01 10:05:00", {miracle("Athena", 60), "ALPHA", 60, true}};
  w.settled_out = {s};
  w.notices = {s.settled};
  w.news = {s, s};
  w.history = {{"2024-05-01 10:05:00", {{"Athena@ALPHA", 250}, {"Hermes@BETA", 1}}}};
  w.from("ALPHA").mark(1);
  // With 1 and 3 marked, the floor stays at 1 because 2 is not there yet, and 3 is remembered
  // above the gap.
  w.from("ALPHA").mark(3);
  w.pending = {{"Hermes", 150, 90, 30, 5, 5, 5}};
  const std::string bytes = encode_world(w);
  EXPECT_EQ(decode_world(bytes), w);
  EXPECT_EQ(w.from("ALPHA").floor, 1u);
  EXPECT_TRUE(w.from("ALPHA").has(3));
  EXPECT_FALSE(w.from("ALPHA").has(2));
  // Three kinds of damage: the second half gone, the first line of 18 bytes exchanged for one with
  // another version number, and a line too many at the end. Each must throw rather than give back
  // part of a state.
  for (const std::string& damaged :
       {bytes.substr(0, bytes.size() / 2),
        std::string("DVLEAGUE-WORLD 2\r\n") + bytes.substr(18), bytes + "EXTRA\r\n"}) {
    EXPECT_THROW(decode_world(damaged), FormFault);
  }
}

}  // namespace
}  // namespace dv::league
