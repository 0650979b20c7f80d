/*
 * Runs message base maintenance from the main menu on generated files and compares the whole of
 * MESSAGES.DAT afterwards. Letters are built from their number, so an expected file is simply the
 * placeholder followed by the range of letters that should survive.
 */
#include <gtest/gtest.h>

#include "game/data/datafiles.h"
#include "tests/config/harness.h"

namespace dv::config {
namespace {

// Two name lines and five of text, the same seven lines as a letter, so it takes the place of
// letter 1.
const std::string kPlaceholder = "ABC XYZ\r\nXYZ ABC\r\n" + [] {
  std::string s;
  for (int i = 0; i < 5; ++i) s += "SYSOP...  IMPORTANT! DO NOT DELETE THIS MESSAGE!\r\n";
  return s;
}();

// The blank lines inside the text, and the empty name for k = 3, 6 and so on, must survive the
// rewriting.
std::string letter(int k) {
  // Every third letter was deleted by its addressee.
  return "God" + std::to_string(k) + "\r\n" + (k % 3 == 0 ? "" : "Zeus") + "\r\nline " +
         std::to_string(k) + "\r\n\r\n\r\n\r\nbye\r\n";
}

// The placeholder, then letters 2 to n.
std::string base(int n, bool placeholder_first = true) {
  std::string s = placeholder_first ? kPlaceholder : letter(1);
  for (int k = 2; k <= n; ++k) s += letter(k);
  return s;
}

class Maintenance : public InGameDir {
 protected:
  void run_on(const std::string& file, std::vector<std::string> answers) {
    put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
    put("MESSAGES.DAT", file);
    answers.insert(answers.begin(), "4");
    answers.push_back("Q");
    EXPECT_EQ(run_utility(answers), 0);
  }
};

TEST_F(Maintenance, TooFewLettersChangeNothing) {
  // One short of the 250 with which the next test succeeds, so the two fix the limit from both
  // sides.
  run_on(base(249), {"y", ""});
  EXPECT_EQ(slurp("MESSAGES.DAT"), base(249));
  EXPECT_TRUE(shows(console.coloured,
                    "\n{14}Are you SURE you wish to run message base maintenance (y/N)? y\n"
                    "Checking message base integrity.\n\n"
                    "{13}Not enough messages in message base to run maintenance utility!\n\n"
                    "{12}Press [ENTER] to continue? \n"));
}

TEST_F(Maintenance, DropsThe200Oldest) {
  const struct {
    const char* what;
    std::string before;
  } cases[] = {{"placeholder first", base(250)}, {"no placeholder first", base(250, false)}};
  for (const auto& c : cases) {
    run_on(c.before, {"Y", ""});
    std::string expected = kPlaceholder;
    // Messages 1 to 200 go, whether or not the first was the placeholder, and a placeholder is put
    // in front of the 50 letters left.
    for (int k = 201; k <= 250; ++k) expected += letter(k);
    EXPECT_EQ(slurp("MESSAGES.DAT"), expected) << c.what;
  }
  EXPECT_TRUE(shows(console.coloured,
                    "Checking message base integrity.\n\n{2}Renumbering Messages...{12}Done!\n"
                    "{3}Writing new message base files...{14}Done!\n"
                    "\n{13}Message base maintenance complete!\n\n"
                    "{12}Press [ENTER] to continue? \n"));
}

TEST_F(Maintenance, LettersPastTheTableAreKept) {
  run_on(base(503), {"Y", ""});
  std::string expected = kPlaceholder;
  // 303 letters remain, up to the very last one.
  for (int k = 201; k <= 503; ++k) expected += letter(k);
  EXPECT_EQ(slurp("MESSAGES.DAT"), expected);
}

TEST_F(Maintenance, OnlyYesRunsIt) {
  // "n" and Enter each decline once; "what" brings the question back before "N", which makes four
  // questions.
  run_on(base(260), {"n", "4", "", "4", "what", "N"});
  EXPECT_EQ(slurp("MESSAGES.DAT"), base(260));
  EXPECT_EQ(count_of(console.text, "maintenance (y/N)? "), 4u);
  EXPECT_EQ(count_of(console.text, "Checking"), 0u);
}

TEST_F(Maintenance, MissingBaseShowsTheErrorScreen) {
  // run_on() is not used because it would create MESSAGES.DAT.
  put("DV.CFG", "X\r\nB\r\nF\r\nL\r\n");
  run_utility({"4", "Y", "", "Q"});
  EXPECT_TRUE(shows(console.text, "Checking message base integrity.\n\n\n\a\a"));
  EXPECT_FALSE(files.exists("MESSAGES.DAT"));
}

}  // namespace
}  // namespace dv::config
