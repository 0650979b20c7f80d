// The league packet: a golden packet byte for byte, signed; the signature
// against every change; a table of damaged and hostile packets the reader
// must refuse; and the pieces of a packet file.
#include "league/packet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "league/board_list.h"
#include "league/signing.h"

namespace dv::league {
namespace {

// The seed is one byte repeated 32 times, so a fill gives the same key on every run and the tests
// can rebuild a board's key wherever they need it. Fill 1 signs as ALPHA; fill 2 plays another
// board.
SecretKey key_of(uint8_t fill) {
  std::array<uint8_t, 32> seed{};
  seed.fill(fill);
  return secret_key_from_seed(seed);
}

// This packet and kGolden describe the same content, so a change to one needs the same change in
// the other. It covers the full and the bare forms: Zeus has every contest value set while Loki
// leaves them at their defaults, GAMMA's HAVE has no missing numbers, and the last three letter
// lines stay empty. It has no acts, and the golden text has no line for them.
Packet sample() {
  Packet p;
  p.league = "Northern Realms";
  p.game = 2;
  p.origin = "ALPHA";
  p.epoch = 20240501100500;
  p.sequence = 17;
  p.kept = 15;
  p.time = "2024-05-01 10:05:00";
  // For BETA the floor is 12 and the highest number 15, with 13 and 14 missing between them. For
  // GAMMA floor and highest are both 3, so nothing can be missing and the list is empty.
  p.haves = {{"BETA", 7, 12, 15, {13, 14}}, {"GAMMA", 9, 3, 3, {}}};
  // The score has to agree with the other two numbers or the reader refuses the packet: 5000
  // followers times 7.5 respect, over 100, is 375. Loki's -1 followers go with the standing
  // kKilled, which is checked too.
  p.gods = {{"Zeus", "Zeusians", 5000, 7.5f, 375, Standing::kActive, 42, 2, 3, 1.5f, 7},
            {"Loki", "", -1, 0.25f, 0, Standing::kKilled}};
  LeagueLetter l;
  l.to_god = "Hermes";
  l.to_board = "BETA";
  l.from_god = "Zeus";
  l.line[0] = "Greetings, \"friend\"";
  l.line[1] = "  indented";
  p.letters = {l};
  return p;
}

// The body only, up to but without the SIGNED line. Each line ends in CR LF, and an empty value
// leaves the bare keyword with no blank after it, as in FAITH and the last LINEs. In "LINE
// indented" the first blank separates and the other two belong to the letter.
const char* const kGolden =
    "DVLEAGUE 2\r\n"
    "LEAGUE Northern Realms\r\n"
    "GAME 2\r\n"
    "ORIGIN ALPHA\r\n"
    "EPOCH 20240501100500\r\n"
    "SEQUENCE 17\r\n"
    "KEPT 15\r\n"
    "TIME 2024-05-01 10:05:00\r\n"
    "HAVES 2\r\n"
    "HAVE BETA 7 12 15 13 14\r\n"
    "HAVE GAMMA 9 3 3\r\n"
    "GODS 2\r\n"
    "GOD Zeus\r\nFAITH Zeusians\r\nFOLLOWERS 5000\r\nRESPECT 7.5\r\nSCORE 375\r\n"
    "STANDING ACTIVE\r\nENERGY 42\r\nPOWER 2\r\nDEFENSE 3\r\nIQ 1.5\r\nMIRACLE 7\r\n"
    "GOD Loki\r\nFAITH\r\nFOLLOWERS -1\r\nRESPECT 0.25\r\nSCORE 0\r\nSTANDING KILLED\r\n"
    "ENERGY 0\r\nPOWER 1\r\nDEFENSE 1\r\nIQ 1\r\nMIRACLE 1\r\n"
    "LETTERS 1\r\n"
    "LETTER Hermes@BETA\r\nSENDER Zeus\r\nLINE Greetings, \"friend\"\r\nLINE   indented\r\n"
    "LINE\r\nLINE\r\nLINE\r\n";

// A body closed by ALPHA's signature.
std::string sealed(const std::string& body) {
  // The signature is taken over every byte of the body, its last CR LF included, but not over the
  // SIGNED line itself. The damage table relies on this to close an altered body with a signature
  // that fits it.
  return body + "SIGNED " + sign_text(body, key_of(1)) + "\r\n";
}

// Reading and checking the signer are two steps. decode_packet judges the form alone, and
// packet_signed_by then tests the decoded packet against one public key, so a fault of kNone does
// not yet say who sent it.
TEST(Packet, IsWrittenAsTheGoldenBytesSignedAndReadBack) {
  const std::string bytes = encode_packet(sample(), key_of(1));
  EXPECT_EQ(bytes, sealed(kGolden));
  Decoded d = decode_packet(bytes);
  ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
  EXPECT_EQ(d.packet, sample());
  EXPECT_TRUE(packet_signed_by(d, key_of(1).public_key()));
  EXPECT_FALSE(packet_signed_by(d, key_of(2).public_key()));
}

// Many gods and letters in one packet, with numbers and lines at their widest, must come back
// equal in every field.
TEST(Packet, ARosterOfAHundredGodsAndManyLettersRoundTrips) {
  Packet p = sample();
  p.gods.clear();
  for (int i = 0; i < 100; ++i) {
    // Near 1e7 neighbouring floats lie exactly 1 apart, so each god gets a distinct respect such
    // as 10000001. Written with fewer than eight digits, neighbours would run together and the
    // comparison below would fail.
    const float respect = 1e7f + static_cast<float>(i);
    // The score comes from score_of because the reader refuses one that does not follow from
    // followers and respect.
    p.gods.push_back({"God" + std::to_string(i), std::string(30, 'F'), 1000 + i, respect,
                      score_of(1000 + i, respect), Standing::kActive});
  }
  // Appending a vector's own element is allowed even when the vector has to grow for it. The
  // packet ends with 51 letters.
  for (int i = 0; i < 50; ++i) p.letters.push_back(p.letters[0]);
  // Only the last line of the last letter changes, to the full 75 characters, so the test also
  // shows that the reader gets to the end of the list without slipping a line.
  p.letters.back().line[4] = std::string(75, '\xCD');
  Decoded d = decode_packet(encode_packet(p, key_of(1)));
  ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
  EXPECT_EQ(d.packet, p);
}

// Replaces the first occurrence only, so the pattern must be specific enough to hit the intended
// line. A pattern that is not found fails the test, and the replace at npos then throws
// std::out_of_range, so a table row gone stale after a change to kGolden cannot pass unnoticed.
std::string replace(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

// Each change leaves a well-formed packet, so the reader accepts it and only the signature can
// tell. For example, HAVE GAMMA 9 2 3 still has its floor below its highest number, and BETAA is
// still a board id in good form.
TEST(Packet, AnyChangeAfterSigningBreaksTheSignature) {
  // What a board in the middle might change in another board's packet.
  const std::pair<const char*, const char*> kChanges[] = {
      {"FOLLOWERS 5000", "FOLLOWERS 5001"},
      {"ORIGIN ALPHA", "ORIGIN BETAA"},
      {"SEQUENCE 17", "SEQUENCE 18"},
      {"EPOCH 20240501100500", "EPOCH 20240501100501"},
      {"GAME 2", "GAME 3"},
      {"HAVE GAMMA 9 3 3", "HAVE GAMMA 9 2 3"},
      {"LINE   indented", "LINE   indentee"},
  };
  const std::string good = encode_packet(sample(), key_of(1));
  for (const auto& [from, to] : kChanges) {
    SCOPED_TRACE(to);
    // The change is made after signing and the old SIGNED line is kept, unlike in the damage
    // table, where the altered body is signed anew.
    Decoded d = decode_packet(replace(good, from, to));
    ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
    EXPECT_FALSE(packet_signed_by(d, key_of(1).public_key()));
  }
  // Signed afresh by another board, it is that board's signature, not ALPHA's.
  std::string forged = replace(kGolden, "FOLLOWERS 5000", "FOLLOWERS 5001");
  // The signature is computed over the altered body before the line is appended, so it is a valid
  // one, but by key 2. The packet still names ALPHA as its origin, and therefore it is ALPHA's key
  // that it has to be held against.
  forged += "SIGNED " + sign_text(forged, key_of(2)) + "\r\n";
  EXPECT_FALSE(packet_signed_by(decode_packet(forged), key_of(1).public_key()));
}

// One row of the table: the function takes the unsigned golden body and returns the whole packet,
// signature line included where the row wants one. Signing after the damage keeps the signature
// fitting, so the fault must come from the form of the body.
struct Damage {
  const char* what;
  Fault fault;
  std::function<std::string(std::string)> damage;  // golden body -> packet bytes
};

// Each damage applied to the golden body, signed again unless the damage is
// to the signature itself.
// clang-format off
const Damage kDamages[] = {
    {"cut short", Fault::kMalformed, [](std::string b) { return sealed(b).substr(0, 200); }},
    {"no signature at all", Fault::kMalformed, [](std::string b) { return b; }},
    {"a signature cut short", Fault::kMalformed,
     [](std::string b) { std::string s = sealed(b); return s.erase(s.size() - 4, 2); }},
    {"empty", Fault::kMalformed, [](std::string) { return std::string(); }},
    {"over 1 MiB", Fault::kTooLarge,
     [](std::string b) { return sealed(b + std::string(kMaxPacketBytes, 'x')); }},
    {"the version before", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "DVLEAGUE 2", "DVLEAGUE 1")); }},
    {"a score that is not followers times respect", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "SCORE 375", "SCORE 2147483647")); }},
    {"a god name of 31 characters", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "GOD Zeus", "GOD " + std::string(31, 'Z'))); }},
    {"a control character in a name", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "GOD Zeus", "GOD Ze\x1b[2Jus")); }},
    {"a followers' name over 30", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "FAITH Zeusians", "FAITH " + std::string(31, 'f'))); }},
    {"a letter line of 76 characters", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "LINE   indented", "LINE " + std::string(76, 'x'))); }},
    {"a tab in a letter line", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "LINE   indented", "LINE a\tb")); }},
    {"a lone LF for a line end", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "SENDER Zeus\r\n", "SENDER Zeus\n")); }},
    {"a lone CR inside a line", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "SENDER Zeus", "SENDER Ze\rus")); }},
    {"a board id with a path in it", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "ORIGIN ALPHA", "ORIGIN ../../x")); }},
    {"a board id of nine characters", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "ORIGIN ALPHA", "ORIGIN ALPHABETA")); }},
    {"an addressee without a board", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "LETTER Hermes@BETA", "LETTER Hermes")); }},
    {"more gods than counted", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "GODS 2", "GODS 1")); }},
    {"fewer gods than counted", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "GODS 2", "GODS 3")); }},
    {"more than a hundred gods", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "GODS 2", "GODS 101")); }},
    {"a follower count past 32 bits", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "FOLLOWERS 5000", "FOLLOWERS 2147483648")); }},
    {"a number with a blank", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "FOLLOWERS 5000", "FOLLOWERS  5000")); }},
    {"respect that is not a number", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "RESPECT 7.5", "RESPECT nan")); }},
    {"respect out of the single range", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "RESPECT 7.5", "RESPECT 1E+39")); }},
    {"half a block of contest values", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "DEFENSE 3\r\n", "")); }},
    {"an energy that is not a number", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "ENERGY 42", "ENERGY x")); }},
    {"a standing that disagrees with the followers", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "STANDING KILLED", "STANDING ACTIVE")); }},
    {"packet number 0", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "SEQUENCE 17", "SEQUENCE 0")); }},
    {"an oldest packet kept above the packet's own number", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "KEPT 15", "KEPT 18")); }},
    {"epoch 0", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "EPOCH 20240501100500", "EPOCH 0")); }},
    {"game 0", Fault::kMalformed, [](std::string b) { return sealed(replace(b, "GAME 2", "GAME 0")); }},
    {"a HAVE whose missing number is above its highest", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "HAVE BETA 7 12 15 13 14", "HAVE BETA 7 12 15 13 16")); }},
    {"a HAVE whose missing numbers are out of order", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "HAVE BETA 7 12 15 13 14", "HAVE BETA 7 12 15 14 13")); }},
    {"a HAVE whose floor is above its highest", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "HAVE GAMMA 9 3 3", "HAVE GAMMA 9 4 3")); }},
    {"a HAVE of a board id out of form", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "HAVE GAMMA 9 3 3", "HAVE ../x 9 3 3")); }},
    {"a time out of form", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "TIME 2024-05-01 10:05:00", "TIME 2024-13-01 10:05:00")); }},
    {"a line after the signature", Fault::kMalformed,
     [](std::string b) { return sealed(b) + "LINE\r\n"; }},
};
// clang-format on

TEST(Packet, DamagedAndHostilePacketsAreRefused) {
  // The rows sit just past a limit where there is one: 2147483648 is one above the largest 32-bit
  // count, 1E+39 is above the largest float of about 3.4E+38, KEPT 18 is one above SEQUENCE 17.
  // GODS 1 leaves Loki's GOD line where LETTERS is due, and GODS 3 meets LETTERS where a third god
  // is due.
  for (const Damage& c : kDamages) {
    SCOPED_TRACE(c.what);
    Decoded d = decode_packet(c.damage(kGolden));
    // The fault is compared exactly: the oversized packet is badly formed as well, yet it has to
    // report kTooLarge, so size is judged before form.
    EXPECT_EQ(d.fault, c.fault) << d.reason;
    EXPECT_FALSE(d.reason.empty());
  }
}

// The accepting side of the limits in the damage table: 30 characters of a name and 75 of a letter
// line pass here, 31 and 76 are refused there.
TEST(Packet, NamesAtTheLimitsAreCarried) {
  Packet p = sample();
  // Where plain char is signed this byte is negative, so a control character test that compares it
  // with a blank as a plain char would refuse the name.
  p.gods[0].name = std::string(30, '\xE9');  // CP437 letters are not control characters
  p.letters[0].line[0] = std::string(75, '~');
  p.letters[0].line[1] = "SIGNED in a letter";  // a letter line is no signature line
  // It goes out as LETTER Odd@Name@BETA, and splitting at the first "@" would give the god Odd on
  // a board Name@BETA.
  p.letters[0].to_god = "Odd@Name";             // the board follows the last "@"
  Decoded d = decode_packet(encode_packet(p, key_of(1)));
  ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
  EXPECT_EQ(d.packet, p);
}

// The five contest lines may be left out for a god as a whole, but not in part: the damage table
// drops DEFENSE alone and is refused. Only Zeus loses his block here while Loki keeps his, so the
// choice is made god by god.
TEST(Packet, ARosterWithoutContestValuesReadsAsNewGods) {
  // A board that does not yet publish energy, power and the rest.
  const std::string old =
      replace(kGolden, "ENERGY 42\r\nPOWER 2\r\nDEFENSE 3\r\nIQ 1.5\r\nMIRACLE 7\r\n", "");
  Decoded d = decode_packet(sealed(old));
  ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
  const RosterGod& zeus = d.packet.gods[0];
  EXPECT_EQ(zeus.followers, 5000);
  EXPECT_EQ(zeus.energy, 0);
  EXPECT_EQ(zeus.power, 1);
  EXPECT_EQ(zeus.defense, 1);
  EXPECT_EQ(zeus.iq, 1);
  EXPECT_EQ(zeus.miracle, 1);
}

// A packet file is several signed texts run together with nothing between them. Each piece must
// come out byte for byte, since a signature covers the exact bytes.
TEST(PacketFile, SplitsIntoItsPacketsAndBoardListsAsTheyWereSigned) {
  BoardList l{"Northern Realms",
              1,
              1,
              "2024-05-01 10:05:00",
              {{"ALPHA", key_of(1).public_key(), true}}};
  const std::string list = encode_board_list(l, key_of(9));
  Packet second = sample();
  second.sequence = 18;
  // On the wire this is "LINE SIGNED in a letter", so a search for SIGNED anywhere but at the
  // start of a line would cut the packet in two inside the letter.
  second.letters[0].line[1] = "SIGNED in a letter";
  const std::string a = encode_packet(sample(), key_of(1)),
                    b = encode_packet(second, key_of(1));
  // The tail is the start of a packet that never got its signature. It has to come out as a fourth
  // piece of its own, neither joined to b nor lost, so that the reader can refuse it.
  const std::string file = a + list + b + "DVLEAGUE 2\r\nLEAG";
  // The pieces are views into file, so file has to outlive them.
  std::vector<std::string_view> pieces = file_pieces(file);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], a);
  EXPECT_TRUE(is_board_list(pieces[1]));
  EXPECT_EQ(decode_board_list(pieces[1], key_of(9).public_key()).list, l);
  EXPECT_EQ(pieces[2], b);
  EXPECT_EQ(decode_packet(pieces[3]).fault, Fault::kMalformed);  // the file was cut short
  EXPECT_TRUE(file_pieces("").empty());
}

// The writer puts down any act it is given, and it is the reader that holds each one against what
// its kind can do. An act without a kind in this table is a miracle.
TEST(Packet, AnActNoGameCouldHaveDoneIsRefused) {
  using game::ActKind;
  using game::Outcome;
  const game::FarAddressee hermes{"Hermes", "BETA"};
  // The rows pair an act within reach with one beyond it: a work of 100 followers against one of a
  // million, respect of 3 against 300. Respect in a miracle passes with a failed banishment and is
  // refused without one, and a work may not kill.
  const struct {
    const char* what;
    game::FarAct act;
    bool refused;
  } kCases[] = {
      {"a miracle's loss and banishment",
       {.by = "Zeus", .to = hermes, .followers = 312, .cuts = 1, .outcome = Outcome::kBanished},
       false},
      {"a failed banishment's 10 respect",
       {.by = "Zeus",
        .to = hermes,
        .followers = 60,
        .outcome = Outcome::kSpared,
        .respect = 10},
       false},
      {"a miracle that gives respect", {.by = "Zeus", .to = hermes, .respect = 500}, true},
      {"a work of 100",
       {.kind = ActKind::kWork, .by = "Zeus", .to = hermes, .followers = 100},
       false},
      {"a work of a million",
       {.kind = ActKind::kWork, .by = "Zeus", .to = hermes, .followers = 1000000},
       true},
      {"a work that kills",
       {.kind = ActKind::kWork,
        .by = "Zeus",
        .to = hermes,
        .followers = 100,
        .outcome = Outcome::kKilled},
       true},
      {"respect of 3",
       {.kind = ActKind::kRespect, .by = "Zeus", .to = hermes, .respect = 3},
       false},
      {"respect of 300",
       {.kind = ActKind::kRespect, .by = "Zeus", .to = hermes, .respect = 300},
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Packet p = sample();
    // The rest of the packet is the valid sample, so the act alone decides between kNone and a
    // refusal.
    p.acts = {{1, c.act}};
    Decoded d = decode_packet(encode_packet(p, key_of(1)));
    EXPECT_EQ(d.fault, c.refused ? Fault::kMalformed : Fault::kNone) << d.reason;
    if (c.refused) {
      // Every error of form gives the same fault, so the reason text is what shows that the act
      // was the cause.
      EXPECT_NE(d.reason.find("an act no game could have done"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace dv::league
