// The league packet: a golden packet byte for byte, the round trip, and a
// table of damaged and hostile packets the reader must refuse.
#include "league/packet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dv::league {
namespace {

Packet sample() {
  Packet p;
  p.league = "Northern Realms";
  p.origin = "ALPHA";
  p.from = "HUB1";
  p.sequence = 20240501100500;
  p.time = "2024-05-01 10:05:00";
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

const char* const kGolden =
    "DVLEAGUE 1\r\n"
    "LEAGUE Northern Realms\r\n"
    "ORIGIN ALPHA\r\n"
    "FROM HUB1\r\n"
    "SEQUENCE 20240501100500\r\n"
    "TIME 2024-05-01 10:05:00\r\n"
    "GODS 2\r\n"
    "GOD Zeus\r\nFAITH Zeusians\r\nFOLLOWERS 5000\r\nRESPECT 7.5\r\nSCORE 375\r\n"
    "STANDING ACTIVE\r\nENERGY 42\r\nPOWER 2\r\nDEFENSE 3\r\nIQ 1.5\r\nMIRACLE 7\r\n"
    "GOD Loki\r\nFAITH\r\nFOLLOWERS -1\r\nRESPECT 0.25\r\nSCORE 0\r\nSTANDING KILLED\r\n"
    "ENERGY 0\r\nPOWER 1\r\nDEFENSE 1\r\nIQ 1\r\nMIRACLE 1\r\n"
    "LETTERS 1\r\n"
    "LETTER Hermes@BETA\r\nSENDER Zeus\r\nLINE Greetings, \"friend\"\r\nLINE   indented\r\n"
    "LINE\r\nLINE\r\nLINE\r\n";

// The golden body closed by its checksum line.
std::string sealed(const std::string& body) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", crc32(body));
  return body + "END " + buf + "\r\n";
}

TEST(Packet, IsWrittenAsTheGoldenBytesAndReadBack) {
  const std::string bytes = encode_packet(sample());
  EXPECT_EQ(bytes, sealed(kGolden));
  Decoded d = decode_packet(bytes);
  ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
  EXPECT_EQ(d.packet, sample());
}

TEST(Packet, ChecksumIsTheCommonCrc32) { EXPECT_EQ(crc32("123456789"), 0xCBF43926u); }

TEST(Packet, ARosterOfAHundredGodsAndManyLettersRoundTrips) {
  Packet p = sample();
  p.gods.clear();
  for (int i = 0; i < 100; ++i)
    p.gods.push_back({"God" + std::to_string(i), std::string(30, 'F'), 1000 + i, 1e7f + i, i,
                      Standing::kActive});
  for (int i = 0; i < 50; ++i) p.letters.push_back(p.letters[0]);
  p.letters.back().line[4] = std::string(75, '\xCD');
  Decoded d = decode_packet(encode_packet(p));
  ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
  EXPECT_EQ(d.packet, p);
}

struct Damage {
  const char* what;
  Fault fault;
  std::function<std::string(std::string)> damage;  // golden body -> packet bytes
};

std::string replace(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

// Each damage applied to the golden body, resealed unless the damage is to
// the seal itself.
const Damage kDamages[] = {
    {"one byte changed after sealing", Fault::kChecksum,
     [](std::string b) { return replace(sealed(b), "Zeusians", "Zeusiant"); }},
    {"cut short", Fault::kMalformed, [](std::string b) { return sealed(b).substr(0, 200); }},
    {"no seal at all", Fault::kMalformed, [](std::string b) { return b; }},
    {"empty", Fault::kMalformed, [](std::string) { return std::string(); }},
    {"over 1 MiB", Fault::kTooLarge,
     [](std::string b) { return sealed(b + std::string(kMaxPacketBytes, 'x')); }},
    {"another version", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "DVLEAGUE 1", "DVLEAGUE 2")); }},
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
    {"sequence number 0", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "SEQUENCE 20240501100500", "SEQUENCE 0")); }},
    {"a time out of form", Fault::kMalformed,
     [](std::string b) { return sealed(replace(b, "TIME 2024-05-01 10:05:00", "TIME 2024-13-01 10:05:00")); }},
    {"a line after the seal", Fault::kMalformed,
     [](std::string b) { return sealed(b) + "LINE\r\n"; }},
};

TEST(Packet, DamagedAndHostilePacketsAreRefused) {
  for (const Damage& c : kDamages) {
    SCOPED_TRACE(c.what);
    Decoded d = decode_packet(c.damage(kGolden));
    EXPECT_EQ(d.fault, c.fault) << d.reason;
    EXPECT_FALSE(d.reason.empty());
  }
}

TEST(Packet, NamesAtTheLimitsAreCarried) {
  Packet p = sample();
  p.gods[0].name = std::string(30, '\xE9');  // CP437 letters are not control characters
  p.letters[0].line[0] = std::string(75, '~');
  p.letters[0].to_god = "Odd@Name";  // the board follows the last "@"
  Decoded d = decode_packet(encode_packet(p));
  ASSERT_EQ(d.fault, Fault::kNone) << d.reason;
  EXPECT_EQ(d.packet, p);
}

TEST(Packet, ARosterWithoutContestValuesReadsAsNewGods) {
  // A board that does not yet publish energy, power and the rest.
  const std::string old = replace(kGolden, "ENERGY 42\r\nPOWER 2\r\nDEFENSE 3\r\nIQ 1.5\r\nMIRACLE 7\r\n", "");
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

}  // namespace
}  // namespace dv::league
