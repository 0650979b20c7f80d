// Who speaks for a board: the coordinator's signed board list, the text the
// coordinator writes it from, and the board's own key files.
#include "league/board_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "league/config.h"
#include "league/keys.h"
#include "platform/basic.h"
#include "platform/posix/posix_files.h"
#include "tests/testing/matchers.h"
#include "tests/testing/tempdir.h"

namespace dv::league {
namespace {

using dv::testing::HasText;

// Repeating one byte over the whole seed gives the same key pair on every run, so tests can name
// keys by number: 1 is ALPHA, 2 is HUB1 and 9 is the coordinator.
SecretKey key_of(uint8_t fill) {
  std::array<uint8_t, 32> seed{};
  seed.fill(fill);
  return secret_key_from_seed(seed);
}

// The boards are in the order and upper case that parsing the coordinator's text must give, since
// that test compares against them too.
BoardList sample() {
  return {"Two Rivers",
          3,
          12,
          "2024-05-01 10:05:00",
          {{"ALPHA", key_of(1).public_key(), false}, {"HUB1", key_of(2).public_key(), true}}};
}

// Decoding takes the coordinator's public key from the caller and refuses a list signed with any
// other, even that of a board on the list. Lookup by name ignores case and gives null for an
// unknown board.
TEST(BoardList, RoundTripsSignedByTheCoordinatorOnly) {
  const std::string bytes = encode_board_list(sample(), key_of(9));
  EXPECT_THAT(bytes, HasText("BOARD HUB1 " + key_text(key_of(2).public_key()) + " HUB\r\n"));
  DecodedList d = decode_board_list(bytes, key_of(9).public_key());
  ASSERT_TRUE(d.ok) << d.reason;
  EXPECT_EQ(d.list, sample());
  EXPECT_EQ(d.list.find("hub1")->key, key_of(2).public_key());
  EXPECT_EQ(d.list.find("GAMMA"), nullptr);
  // Signed by a board, not the coordinator; or changed after signing.
  DecodedList other =
      decode_board_list(encode_board_list(sample(), key_of(1)), key_of(9).public_key());
  EXPECT_FALSE(other.ok);
  EXPECT_THAT(other.reason, HasText("coordinator"));
  std::string changed = bytes;
  // Offset 7 is the second digit, so issue 12 becomes 13. The length and layout stay the same,
  // which leaves the signature to catch the change.
  changed[changed.find("ISSUE 12") + 7] = '3';
  EXPECT_FALSE(decode_board_list(changed, key_of(9).public_key()).ok);
}

// Comment lines, blank lines and extra spaces are skipped, and names, keys and the hub word are
// read in either case. A failed parse returns no list and puts the reason in `what`.
TEST(BoardList, TheCoordinatorsTextOfTheBoards) {
  const std::string a = key_text(key_of(1).public_key()), b = key_text(key_of(2).public_key());
  std::string what;
  auto boards = parse_board_lines(
      "; the boards\r\nalpha  " + a + "\r\n\r\nHUB1 " + platform::lower(b) + " hub\r\n", what);
  ASSERT_TRUE(boards) << what;
  EXPECT_EQ(*boards, sample().boards);
  // In order: no boards at all, a missing key, a key one character short, an unknown word after
  // the key, an underscore in a name, a name repeated in another case, and one key shared by two
  // boards.
  const struct {
    std::string text;
    const char* what;
  } kCases[] = {
      {"", "no board"},
      {"ALPHA\n", "line 1"},
      {"ALPHA " + a.substr(1) + "\n", "line 1"},
      {"ALPHA " + a + " HUBS\n", "line 1"},
      {"ALPHA_1 " + a + "\n", "line 1"},
      {"ALPHA " + a + "\nalpha " + b + "\n", "listed twice"},
      {"ALPHA " + a + "\nBETA " + a + "\n", "the same key"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(parse_board_lines(c.text, what));
    EXPECT_THAT(what, HasText(c.what));
  }
}

// make_keys writes the secret with mode 0600 and refuses to run again over an existing one.
// Replacing it would leave the board signing with a key that no longer matches the public key it
// gave out.
TEST(BoardKeys, TheSecretKeyIsTheOwnersOnlyAndNeverReplaced) {
  dv::testing::TempDir dir;
  platform::posix::PosixFiles files{dir.path()};
  const std::string secret = (dir.path() / kSecretKeyFile).string();
  const std::string pub = make_keys(files, secret);
  struct stat st;
  ASSERT_EQ(::stat(secret.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.get("LEAGUE.PUB"), pub + "\r\n");
  EXPECT_EQ(key_text(load_secret_key(secret).public_key()), pub);
  EXPECT_THROW(make_keys(files, secret), ConfigError);  // the old pair stays
  EXPECT_EQ(key_text(load_secret_key(secret).public_key()), pub);
  // Group read, other read and group write are each enough for a refusal, even though the owner
  // could still open the file.
  for (mode_t mode : {0640, 0604, 0620}) {
    SCOPED_TRACE(mode);
    ::chmod(secret.c_str(), mode);
    try {
      load_secret_key(secret);
      ADD_FAILURE() << "used";
    } catch (const ConfigError& e) {
      EXPECT_THAT(e.what, HasText("others"));
    }
  }
  // The file still has mode 0620 here, so it is removed to make absence the only cause of the
  // error.
  std::filesystem::remove(secret);
  EXPECT_THROW(load_secret_key(secret), ConfigError);
}

// The COORDINATOR line is required exactly once, may stand before the links and is not counted as
// one of them.
TEST(LeagueConfig, NamesTheCoordinatorsKey) {
  const std::string k = key_text(key_of(9).public_key());
  LeagueConfig c = parse_config("L\r\nALPHA\r\n/in\r\nCOORDINATOR " + k + "\r\nB /o\r\n");
  EXPECT_EQ(c.coordinator, key_of(9).public_key());
  EXPECT_EQ(c.links.size(), 1u);
  // The three texts leave the line out, shorten its key by two characters, and give it twice with
  // the second in lower case.
  for (const std::string& text :
       {std::string("L\r\nALPHA\r\n/in\r\nB /o\r\n"),
        "L\r\nALPHA\r\n/in\r\nB /o\r\nCOORDINATOR " + k.substr(2) + "\r\n",
        "L\r\nALPHA\r\n/in\r\nB /o\r\nCOORDINATOR " + k + "\r\ncoordinator " + k + "\r\n"}) {
    SCOPED_TRACE(text);
    try {
      parse_config(text);
      ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
      EXPECT_THAT(e.what, HasText("COORDINATOR"));
    }
  }
}

}  // namespace
}  // namespace dv::league
