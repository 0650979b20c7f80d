/*
 * Checks how the player, message and miracle tables travel between memory and their text files,
 * using an in-memory directory that is new for each test. Tests either put bytes in place, load
 * them and compare fields, counts and results, or save a table and compare the file byte for byte,
 * in places against a stored fixture. Slots count from 1, and USERS or CHK tells how many are
 * filled. Surplus player and message records must survive a load and save, whereas the miracle
 * table takes exactly 25. A missing player or message file gives false, but an unreadable one
 * throws.
 */
#include "game/data/datafiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "tests/testing/fake_files.h"
#include "tests/testing/files.h"
#include "tests/testing/gods.h"

namespace dv::game {
namespace {

using dv::testing::fixture;

// Each test starts with an empty game directory, in memory.
class DataFiles : public ::testing::Test {
 protected:
  void put(const std::string& name, const std::string& bytes) { files.put(name, bytes); }
  // Checks that the file exists first, so that a file never created is not mistaken for an empty
  // one.
  std::string slurp(const std::string& name) {
    EXPECT_TRUE(files.has(name)) << name;
    return files.get(name);
  }

  dv::testing::FakeFiles files;
};

using dv::testing::new_god;

// The gods of the golden player file.
PlayerTable golden_players() {
  // The records are chosen to strain the format: a negative follower count, fractions, leading
  // blanks, numbers of eight digits, an empty CONDITION and a field holding both a comma and
  // quotes.
  PlayerTable t;
  t.slot[1] = new_god("Zeus", "JOHN SMITH", "Olympians");
  t.slot[2] = God{"Loki", "Jane Doe", -1,           3, 1.5f,  0.25f, "Zeus",
                  "None", "Chained",  "Tricksters", 2, -0.5f, 100};
  t.slot[3] = God{"  Ra", "Amun",          0, 25, 10000000, 12345678, "None", "Loki",
                  "",     "Sun, \"Disc\"", 1, 1,  1};
  t.USERS = 3;
  return t;
}

TEST_F(DataFiles, PlayersGoldenFileAndRoundTrip) {
  save_players(files, golden_players());
  // Comparing with stored bytes as well as reading back catches a change made to the writer and
  // the reader alike, which a round trip alone would miss.
  EXPECT_EQ(slurp("USERS.DAT"), fixture("datafiles/USERS.DAT"));

  PlayerTable t;
  EXPECT_TRUE(load_players(files, t));
  EXPECT_EQ(t.USERS, 3);
  EXPECT_EQ(t.slot[1].FGOD, "Olympians");
  EXPECT_EQ(t.slot[2].FOLLOWER, -1);
  EXPECT_EQ(t.slot[2].CONDITION, "Chained");
  EXPECT_EQ(t.slot[2].FDEFENSE, -0.5f);
  EXPECT_EQ(t.slot[3].UNAME, "Ra");  // leading blanks are not read back
  EXPECT_EQ(t.slot[3].FOLLOWER, 0);
  EXPECT_EQ(t.slot[3].ENERGY, 1e7f);
  // A float holds 12345678 exactly, as it is below 2^24; the digit goes because the text carries
  // only seven significant ones.
  EXPECT_EQ(t.slot[3].RESPECT, 12345680);      // the eighth digit is lost
  EXPECT_EQ(t.slot[3].CONDITION, "");          // the empty ninth line...
  EXPECT_EQ(t.slot[3].FGOD, "Sun, \"Disc\"");  // ...and the tenth whole, comma and quotes
}

// Only number lines gain the blank; text lines stay as they are. The loader must accept both
// styles, since it is not told which one wrote the file.
TEST_F(DataFiles, PrintedNumbersCarryATrailingBlank) {
  PlayerTable t;
  t.slot[1] = new_god("Zeus", "JOHN", "Olympians");
  t.USERS = 1;
  save_players(files, t, NumberStyle::kPrinted);
  EXPECT_EQ(slurp("USERS.DAT"),
            "Zeus\r\nJOHN\r\n 1000 \r\n 1 \r\n 5 \r\n 5 \r\nNone\r\nNone\r\n\r\nOlympians\r\n"
            " 1 \r\n 1 \r\n 1 \r\n");
  PlayerTable back;
  EXPECT_TRUE(load_players(files, back));
  EXPECT_EQ(back.slot[1].FOLLOWER, 1000);
  EXPECT_EQ(back.slot[1].FGOD, "Olympians");
}

// A record counts as soon as it is begun, so a file cut short in its second record gives 2 and
// false, and so does a stray empty line at the end. An empty file still counts 1, while a missing
// one counts 0. The end-of-file mark (0x1A) ends the file, and whatever follows it is ignored.
TEST_F(DataFiles, PlayerCountRules) {
  const std::string god =
      "Zeus\r\nJOHN\r\n 1000\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nOly\r\n"
      " 1\r\n 1\r\n 1\r\n";
  const std::string unix_god = "Zeus\nJOHN\n1000\n1\n5\n5\nNone\nNone\n\nOly\n1\n1\n1";
  const struct {
    const char* what;
    bool present;
    std::string bytes;
    float count;
    bool complete;
  } cases[] = {
      {"missing file", false, "", 0, false},
      {"empty file", true, "", 1, false},
      {"one record", true, god, 1, true},
      {"lone LF line ends, no final line end", true, unix_god, 1, true},
      {"cut short in the second record", true, god + "Odin\r\nBOB\r\n 7\r\n", 2, false},
      {"an empty line after the last record", true, god + "\r\n", 2, false},
      {"a DOS end-of-file mark after the last record", true, god + "\x1a", 1, true},
      {"bytes after the end-of-file mark", true,
       god + "\x1a"
             "Odin\r\nBOB\r\n",
       1, true},
  };
  for (const auto& c : cases) {
    files.remove("USERS.DAT");
    if (c.present) put("USERS.DAT", c.bytes);
    PlayerTable t;
    t.slot[2].ENERGY = 42;  // a slot keeps what it had where no field was read
    EXPECT_EQ(load_players(files, t), c.complete) << c.what;
    EXPECT_EQ(t.USERS, c.count) << c.what;
    // The missing and the empty file hold no first record to compare.
    if (c.count >= 1 && c.present && !c.bytes.empty()) {
      EXPECT_EQ(t.slot[1].UNAME, "Zeus") << c.what;
      EXPECT_EQ(t.slot[1].FGOD, "Oly") << c.what;
      EXPECT_EQ(t.slot[1].FIQ, 1) << c.what;
    }
    // The cut record stops after its third line, and ENERGY is the fifth, so the 42 set beforehand
    // must still be there.
    EXPECT_EQ(t.slot[2].ENERGY, 42) << c.what;
  }
  // The fields read before the cut are kept: the name and follower count arrive, while FGOD stays
  // empty as in a fresh table.
  PlayerTable t;
  put("USERS.DAT", god + "Odin\r\nBOB\r\n 7\r\n");
  load_players(files, t);
  EXPECT_EQ(t.slot[2].UNAME, "Odin");
  EXPECT_EQ(t.slot[2].FOLLOWER, 7);
  EXPECT_EQ(t.slot[2].FGOD, "");
}

// The table holds 100 gods, so two whole records and an odd tail lie past it. The load still
// reports success, because each record the table has room for is complete. The tail has a bare
// line feed and no final line end, so tidying it on the way would show.
TEST_F(DataFiles, RecordsPastTheTableAreKeptAndWrittenBack) {
  std::string file;
  for (int i = 1; i <= 102; ++i)
    file += "G" + std::to_string(i) + "\r\nP\r\n 9\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nF" +
            std::to_string(i) + "\r\n 1\r\n 1\r\n 1\r\n";
  file += "odd\nlast line";  // the tail goes back byte for byte, as found
  put("USERS.DAT", file);
  PlayerTable t;
  EXPECT_TRUE(load_players(files, t));
  EXPECT_EQ(t.USERS, 100);
  EXPECT_EQ(t.slot[100].UNAME, "G100");
  save_players(files, t);
  EXPECT_EQ(slurp("USERS.DAT"), file);
}

// The mark must not be taken for surplus bytes to keep, as the records past a full table are.
TEST_F(DataFiles, PlayersEndingInAnEndOfFileMarkAreRewrittenWithoutIt) {
  const std::string god =
      "Zeus\r\nJOHN\r\n 1000\r\n 1\r\n 5\r\n 5\r\nNone\r\nNone\r\n\r\nOly\r\n"
      " 1\r\n 1\r\n 1\r\n";
  put("USERS.DAT", god + "\x1a");
  PlayerTable t;
  EXPECT_TRUE(load_players(files, t));
  save_players(files, t);
  EXPECT_EQ(slurp("USERS.DAT"), god);  // no blank god made of the mark
}

// LINE[0] is a placeholder that is not written; the letter's text is LINE[1] to LINE[5]. With the
// two names that makes seven lines a record. The empty lines and the comma and quotes check that
// each line is read whole.
Message letter(const std::string& from, const std::string& to, const std::string& text) {
  return Message{from, to, {"", text, "", "second, \"quoted\"", "", "end"}};
}

// A deleted letter only loses its addressee. Its text and its place stay, so CHK remains 3 and the
// letters after it keep their numbers.
TEST_F(DataFiles, MessagesGoldenFileWithADeletedLetter) {
  MessageTable t;
  t.slot[1] = letter("Zeus", "Loki", "Behave.");
  t.slot[2] = letter("Loki", "", "Never!");
  t.slot[3] = letter("Ra", "Zeus", "Hello");
  t.CHK = 3;
  save_messages(files, t);
  EXPECT_EQ(slurp("MESSAGES.DAT"), fixture("datafiles/MESSAGES.DAT"));

  MessageTable back;
  EXPECT_TRUE(load_messages(files, back));
  EXPECT_EQ(back.CHK, 3);
  EXPECT_EQ(back.slot[2].TOGOD, "");
  EXPECT_EQ(back.slot[2].LINE[1], "Never!");
  EXPECT_EQ(back.slot[3].LINE[3], "second, \"quoted\"");
  EXPECT_EQ(back.slot[3].LINE[5], "end");
}

// Three letters lie past the 500 the table holds, and saving after a deletion must not drop them.
TEST_F(DataFiles, MoreThan500LettersLoseNone) {
  std::string file;
  for (int i = 1; i <= 503; ++i)
    file += "From" + std::to_string(i) + "\r\nTo\r\na\r\n\r\n\r\n\r\nz\r\n";
  put("MESSAGES.DAT", file);
  MessageTable t;
  EXPECT_TRUE(load_messages(files, t));
  EXPECT_EQ(t.CHK, 500);
  EXPECT_EQ(t.slot[500].FROMGOD, "From500");
  t.slot[1].TOGOD = "";  // the addressee deletes letter 1
  save_messages(files, t);
  std::string expected = file;
  // The first "To" in the file is the addressee of letter 1, so only that field is emptied and its
  // line end stays.
  expected.replace(expected.find("To"), 2, "");
  EXPECT_EQ(slurp("MESSAGES.DAT"), expected);
}

// A missing message base is a normal start, unlike a missing miracle file, which is an error.
// Saving the empty table must still create the file.
TEST_F(DataFiles, MissingMessageBaseLoadsNothingAndIsCreatedEmpty) {
  MessageTable t;
  EXPECT_FALSE(load_messages(files, t));
  EXPECT_EQ(t.CHK, 0);
  save_messages(files, t);
  EXPECT_EQ(slurp("MESSAGES.DAT"), "");
}

TEST_F(DataFiles, AppendCreatesTheFileAndStartsOnAFreshLine) {
  append_message(files, letter("Zeus", "Loki", "one"));
  EXPECT_EQ(slurp("MESSAGES.DAT"),
            "Zeus\r\nLoki\r\none\r\n\r\nsecond, \"quoted\"\r\n\r\nend\r\n");
  // Without a line end added first, "5" and "Ra" would run together into one line and every later
  // field would shift by one.
  put("MESSAGES.DAT", "A\nB\n1\n2\n3\n4\n5");  // last line without its line end
  append_message(files, letter("Ra", "Zeus", "two"));
  MessageTable t;
  EXPECT_TRUE(load_messages(files, t));
  EXPECT_EQ(t.CHK, 2);
  EXPECT_EQ(t.slot[1].LINE[5], "5");
  EXPECT_EQ(t.slot[2].FROMGOD, "Ra");
}

// Reading stops at the first mark, so a letter added behind it would never be seen. The append
// therefore starts at the mark, drops any bytes after it and supplies a missing line end first.
TEST_F(DataFiles, LettersEndAtAnEndOfFileMarkAndAnAppendWritesOverIt) {
  const std::string one = "Zeus\r\nLoki\r\na\r\nb\r\nc\r\nd\r\ne\r\n";
  const std::string two = "Ra\r\nZeus\r\none\r\n\r\nsecond, \"quoted\"\r\n\r\nend\r\n";
  const struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"mark at the end", one + "\x1a", one + two},
      {"mark after a last line without its line end",
       "Zeus\r\nLoki\r\na\r\nb\r\nc\r\nd\r\ne\x1a", one + two},
      {"bytes after the mark",
       one + "\x1a\x1a"
             "old junk\r\n",
       one + two},
  };
  for (const auto& c : cases) {
    put("MESSAGES.DAT", c.before);
    MessageTable t;
    EXPECT_TRUE(load_messages(files, t)) << c.what;
    EXPECT_EQ(t.CHK, 1) << c.what;
    append_message(files, letter("Ra", "Zeus", "one"));
    EXPECT_EQ(slurp("MESSAGES.DAT"), c.after) << c.what;
    MessageTable back;
    EXPECT_TRUE(load_messages(files, back)) << c.what;
    EXPECT_EQ(back.CHK, 2) << c.what;
    EXPECT_EQ(back.slot[2].FROMGOD, "Ra") << c.what;
    EXPECT_EQ(back.slot[2].TOGOD, "Zeus") << c.what;
  }
}

// The base held as the file's bytes reads, counts, deletes and writes as the
// table does, whatever shape the file is in.
TEST_F(DataFiles, MessageFileReadsAndWritesAsTheTable) {
  std::string many;
  for (int i = 1; i <= 503; ++i)
    many += "From" + std::to_string(i) + "\r\nTo\r\na\r\n\r\n\r\n\r\nz\r\n";
  const struct {
    const char* what;
    bool exists;
    std::string bytes;
  } cases[] = {
      {"no file", false, ""},
      {"an empty file", true, ""},
      {"the golden file", true, fixture("datafiles/MESSAGES.DAT")},
      {"bare line feeds, leading blanks, no last line end", true,
       "  Zeus\nLoki\n a\n\n\n\nz\nRa\nZeus\n1\n2\n3\n4\n5"},
      {"a record cut short", true, "A\r\nB\r\nc\r\nd\r\ne\r\nf\r\ng\r\nH\r\nI\r\nj\r\n"},
      {"a carriage return inside a field", true, "A\rB\r\nC\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"},
      {"an end-of-file mark with bytes after it", true,
       "A\r\nB\r\n1\r\n2\r\n3\r\n4\r\n5\r\n\x1aold\r\n"},
      {"more letters than the table holds", true, many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files.remove("MESSAGES.DAT");
    if (c.exists) put("MESSAGES.DAT", c.bytes);
    // The table has room for 500 letters, so it is kept on the heap, not the stack.
    auto table = std::make_unique<MessageTable>();
    MessageFile base;
    ASSERT_EQ(base.load(files), load_messages(files, *table));
    ASSERT_EQ(base.count(), static_cast<int>(table->CHK));
    for (int k = 1; k <= base.count(); ++k) {
      const Message m = base.letter(k);
      EXPECT_EQ(m.FROMGOD, table->slot[k].FROMGOD) << k;
      EXPECT_EQ(m.TOGOD, table->slot[k].TOGOD) << k;
      EXPECT_EQ(m.LINE, table->slot[k].LINE) << k;
    }
    // With no letters there is nothing to delete, and the two saves are compared as loaded.
    if (base.count() > 0) {
      base.erase(1);
      table->slot[1].TOGOD.clear();
      EXPECT_EQ(base.letter(1).TOGOD, "");
    }
    save_messages(files, *table);
    const std::string want = slurp("MESSAGES.DAT");
    // The table's output is removed first, so base must produce the whole file from what it loaded
    // and cannot pass on the strength of bytes already there.
    files.remove("MESSAGES.DAT");
    base.save(files);
    EXPECT_EQ(slurp("MESSAGES.DAT"), want);
  }
}

// Each record is four lines, a name and three numbers; the -2 has its sign where the others have a
// blank.
std::string miracles_file(int records) {
  std::string s;
  for (int k = 1; k <= records; ++k) s += "M" + std::to_string(k) + "\r\n 1\r\n-2\r\n 3\r\n";
  return s;
}

// The 26th record is neither loaded nor written back. The saved file is 25 x 3 bytes longer than
// 25 plain records, one trailing blank for each number.
TEST_F(DataFiles, MiraclesLoadExactly25) {
  put("MIRACLE.DAT", miracles_file(26));
  MiracleTable t;
  load_miracles(files, t);
  EXPECT_EQ(t.slot[25].MNAME, "M25");
  EXPECT_EQ(t.slot[25].MDEFENSE, -2);
  save_miracles(files, t, NumberStyle::kPrinted);
  EXPECT_EQ(slurp("MIRACLE.DAT").substr(0, 21), "M1\r\n 1 \r\n-2 \r\n 3 \r\nM2");
  EXPECT_EQ(slurp("MIRACLE.DAT").size(), miracles_file(25).size() + 25 * 3);
}

// Error 53 stands for a file that is not there and 62 for one that ends too soon. The last case
// cuts the four bytes " 3\r\n", so 99 of the 100 lines remain.
TEST_F(DataFiles, DamagedMiracleTablesAreErrors) {
  const struct {
    const char* what;
    bool present;
    std::string bytes;
    int error;
  } cases[] = {
      {"missing", false, "", 53},
      {"empty", true, "", 62},
      {"24 records", true, miracles_file(24), 62},
      {"last number missing", true, miracles_file(25).substr(0, miracles_file(25).size() - 4),
       62},
  };
  for (const auto& c : cases) {
    files.remove("MIRACLE.DAT");
    if (c.present) put("MIRACLE.DAT", c.bytes);
    MiracleTable t;
    try {
      load_miracles(files, t);
      // Reached only when the load returns normally, which is itself the failure.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const platform::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error) << c.what;
    }
  }
}

// A file that is there but cannot be read is an error, never an empty table
// that a later save would write over it.
TEST_F(DataFiles, AFileThatCannotBeReadIsAnAccessError) {
  // The lambdas capture nothing, so they convert to plain function pointers and give the three
  // loaders, each with its own table type, one common form.
  const struct {
    const char* file;
    void (*load)(platform::Files&);
  } cases[] = {
      {"USERS.DAT",
       [](platform::Files& f) { load_players(f, *std::make_unique<PlayerTable>()); }},
      {"MESSAGES.DAT",
       [](platform::Files& f) { load_messages(f, *std::make_unique<MessageTable>()); }},
      {"MIRACLE.DAT",
       [](platform::Files& f) { load_miracles(f, *std::make_unique<MiracleTable>()); }},
  };
  for (const auto& c : cases) {
    put(c.file, "old\r\n");
    // The file stays present but refuses to be read, so the loaders must throw here and not return
    // the false they give for a missing file.
    files.unreadable.insert(c.file);
    try {
      c.load(files);
      ADD_FAILURE() << c.file << ": no error";
    } catch (const platform::RuntimeError& e) {
      EXPECT_EQ(e.number(), 75) << c.file;
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.system_error(), EACCES) << c.file;
    }
    EXPECT_EQ(files.get(c.file), "old\r\n");
  }
}

}  // namespace
}  // namespace dv::game
