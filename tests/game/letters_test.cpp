// Letters: writing and addressing one, and the check at login that shows and
// deletes them and writes the base back without losing any.
#include "game/letters.h"

#include <gtest/gtest.h>

#include "tests/game/action_test_kit.h"
#include "tests/testing/matchers.h"

namespace dv::game::testing {
namespace {

using dv::testing::HasText;
using dv::testing::Not;

// Builds one letter as the base stores it: sender, addressee, then five text lines, the missing
// ones blank. With up to five lines given a record is seven lines long; {"first"} is padded with
// four blank ones.
std::string record(const std::string& from, const std::string& to,
                   std::initializer_list<std::string> lines) {
  std::string r = from + "\r\n" + to + "\r\n";
  int n = 0;
  for (const std::string& l : lines) r += l + "\r\n", ++n;
  for (; n < 5; ++n) r += "\r\n";
  return r;
}

class SendTest : public ActionTest {
 protected:
  // Hades has no followers: he is left out of the list and refused as an addressee, but still
  // fills a slot. With Zeus and Hermes that makes three draws a list.
  void SetUp() override {
    add_god("Hades", 0);
    add_god("Hermes", 300);
  }
};

TEST_F(SendTest, ALetterIsStoredToTheAddresseesStoredName) {
  keys(
      "Hello there, \"friend\"\r"
      "Second\r"
      "\r"
      "hERMES\r"
      "\r");
  rng.add(colours(3));  // one draw per slot, shown or not
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_EQ(rng.left(), 0u);
  EXPECT_EQ(dir.get("MESSAGES.DAT"),
            record("Zeus", "Hermes", {"Hello there, \"friend\"", "Second"}));
  EXPECT_TRUE(dir.unlocked_writes.empty()) << "the base appended to without the game lock";
  EXPECT_TRUE(in_order({"\x0C", std::string(72, '\xCD') + "\r\n",
                        "Enter message now, up to 5 lines.  [ENTER] on blank line to end.\r\n",
                        " 1:Hello there", " 2:Second\r\n", " 3:\r\n", "Message complete.\r\n",
                        "\r\nSend message to:\r\n" + std::string(17, '\xCD') +
                            "\r\nHermes\r\n" + std::string(17, '\xCD') +
                            "\r\nWho will you send it to (ENTER to abort)? hERMES\r\n",
                        "Message Sent!\r\n"}));
}

TEST_F(SendTest, TheFifthLineEndsTheEntry) {
  // No blank line follows the fifth, so if a sixth were asked for, "hermes" would be taken as text
  // and not as the addressee.
  keys(
      "a\rb\rc\rd\re\r"
      "hermes\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_EQ(dir.get("MESSAGES.DAT"), record("Zeus", "Hermes", {"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(in_order({" 5:e\r\n", "Message complete."}));
  EXPECT_THAT(sent(), Not(HasText(" 6:")));
}

TEST_F(SendTest, AnEmptyFirstLineAbortsEvenAfterAnEarlierLetter) {
  keys(
      "first\r\r"
      "hermes\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(send_messenger), End::kMenu);
  // The first letter's output is dropped, so the text checks below see the second attempt alone.
  fp.line.sent.clear();
  keys("\r\r");
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_THAT(sent(), HasText("Message aborted!\r\n"));
  EXPECT_THAT(sent(), Not(HasText("Send message to:")));
  EXPECT_EQ(dir.get("MESSAGES.DAT"), record("Zeus", "Hermes", {"first"}));
}

TEST_F(SendTest, AGodMayWriteToHimselfThoughHeIsNotListed) {
  keys(
      "note\r\r"
      "zeus\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_EQ(dir.get("MESSAGES.DAT"), record("Zeus", "Zeus", {"note"}));
  // The typed "zeus" is echoed in lower case, so it cannot be mistaken for a list entry here.
  EXPECT_THAT(sent_from("Send message to:"), Not(HasText("Zeus\r\n")));
}

TEST_F(SendTest, AWrongAddresseeShowsTheListAgainAndKeepsTheLetter) {
  // The text is typed once; each refusal takes an ENTER and brings a new list, three lists of
  // three draws in all.
  keys(
      "kept\r\r"
      "hades\r\r"
      "nobody\r\r"
      "hermes\r\r");
  rng.add(colours(9));
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_TRUE(in_order({"\r\n\r\nhades is an incorrect selection!\r\n",
                        "\r\n\r\nnobody is an incorrect selection!\r\n", "Message Sent!"}));
  EXPECT_EQ(dir.get("MESSAGES.DAT"), record("Zeus", "Hermes", {"kept"}));
}

TEST_F(SendTest, EnterAtTheAddresseeAbortsTheLetter) {
  keys(
      "lost\r\r"
      "\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_TRUE(in_order({"(ENTER to abort)? \r\n", "Message aborted!\r\n"}));
  // Nothing creates the base beforehand, so an aborted letter must not leave even an empty one.
  EXPECT_FALSE(dir.has("MESSAGES.DAT"));
}

TEST_F(SendTest, ALineLeftFor180SecondsIsStoredAsTheTimeoutAnswer) {
  colour_caller();
  keys("x\r");
  // The second line gets no key and hits its limit at 180 seconds, which stores "-1" as its text.
  // The keys sent at 200 seconds then meet the third line: ENTER leaves it blank and ends the
  // entry, and hermes answers the addressee prompt.
  fp.line.type_at(std::chrono::seconds(200), "\rhermes\r\r");
  rng.add(colours(3));
  ASSERT_EQ(run(send_messenger), End::kMenu);
  EXPECT_EQ(dir.get("MESSAGES.DAT"), record("Zeus", "Hermes", {"x", "-1"}));
  EXPECT_THAT(sent(), HasText(in_colour(3, " 1:")));
  EXPECT_THAT(sent(), HasText("\x1b[1;36;44mx")) << "typed in 11 on 1";
}

class CheckTest : public ActionTest {};

TEST_F(CheckTest, ShowsTheLettersToTheGodInAnyCaseAndDeletesOnYesOrEnter) {
  const std::string base = record("Ares", "ZEUS", {"Hi"}) + record("Hera", "Hermes", {"x"}) +
                           record("Pan", "zeus", {"L1", "L2", "L3", "L4", "L5"}) +
                           record("Apollo", "Zeus", {"bye"});
  dir.put("MESSAGES.DAT", base);
  // ENTER takes the default yes for the letter from Ares, N keeps Pan's and Y deletes Apollo's; a
  // further ENTER follows each answer.
  keys(
      "\r\r"
      "n\r"
      "y\r"
      "\r");
  ASSERT_EQ(run(check_letters), End::kMenu);
  // A deleted letter stays in the base as a record with a blank addressee, so neither the order
  // nor the number of records changes.
  EXPECT_EQ(dir.get("MESSAGES.DAT"), record("Ares", "", {"Hi"}) +
                                         record("Hera", "Hermes", {"x"}) +
                                         record("Pan", "zeus", {"L1", "L2", "L3", "L4", "L5"}) +
                                         record("Apollo", "", {"bye"}));
  EXPECT_TRUE(dir.unlocked_writes.empty()) << "the base rewritten without the game lock";
  EXPECT_TRUE(in_order_loose({"Checking for messages to you . . .\r\n",
                              "From: Ares\r\nHi\r\n\r\n\r\n\r\n\r\n\r\n\r\nDelete this message "
                              "(Y/n)? \r\n",
                              "From: Pan\r\nL1\r\nL2\r\nL3\r\nL4\r\nL5\r\n", "From: Apollo",
                              "End of your messages!\r\n"}));
  EXPECT_THAT(sent(), Not(HasText("From: Hera")));
}

TEST_F(CheckTest, WithoutLettersTheRewriteCreatesTheBase) {
  keys("\r");
  ASSERT_EQ(run(check_letters), End::kMenu);
  EXPECT_THAT(sent(), HasText("Sorry...  No messages for you today!\r\n"));
  EXPECT_TRUE(dir.has("MESSAGES.DAT"));
  EXPECT_EQ(dir.get("MESSAGES.DAT"), "");
}

TEST_F(CheckTest, LettersBeyondTheTablesReachAreWrittenBackUnchanged) {
  // Letters 1 to 500 fill the table; 501 and 502 are also for Zeus but lie past it, so he is not
  // shown them and they must come through the rewrite as they were.
  std::string first = record("Ares", "Zeus", {"one"});
  std::string rest;
  for (int k = 2; k <= 500; ++k)
    rest += record("Pan", "Hermes", {"letter " + std::to_string(k)});
  std::string beyond = record("Apollo", "Zeus", {"501"}) + record("Hera", "Zeus", {"502"});
  dir.put("MESSAGES.DAT", first + rest + beyond);
  keys("y\r\r");
  ASSERT_EQ(run(check_letters), End::kMenu);
  EXPECT_EQ(dir.get("MESSAGES.DAT"), record("Ares", "", {"one"}) + rest + beyond);
  EXPECT_THAT(sent(), Not(HasText("From: Apollo")));
}

TEST_F(CheckTest, AFailedRewriteLeavesTheBaseAndIsLoggedAtTheExit) {
  const std::string base = record("Ares", "Zeus", {"Hi"});
  dir.put("MESSAGES.DAT", base);
  keys("y\r\r");
  // The rewritten letter takes 20 bytes (6 for the sender, 2 for the blank addressee, 4 for the
  // text, 8 for four blank lines), so it cannot fit. The caller still gets back to the menu.
  dir.max_file_size = 16;  // no file may grow past 16 bytes while the check runs
  ASSERT_EQ(run(check_letters), End::kMenu);
  EXPECT_EQ(dir.get("MESSAGES.DAT"), base);
  EXPECT_TRUE(d.st.error_resumed);
  EXPECT_EQ(d.st.resumed_errnum, 61);  // "Disk Full": the file may grow no more
  EXPECT_EQ(d.st.resumed_line, 142);
}

TEST_F(CheckTest, ABaseAnotherNodeHoldsIsPassedOverAndLoggedAtTheExit) {
  const std::string base = record("Ares", "Zeus", {"Hi"});
  dir.put("MESSAGES.DAT", base);
  // Without the lock the letters are neither shown nor rewritten, and the caller sees the same
  // message as with no letters at all.
  dir.lock_busy = true;  // another node keeps the game lock the whole wait
  keys("\r");
  ASSERT_EQ(run(check_letters), End::kMenu);
  EXPECT_THAT(sent(), HasText("Sorry...  No messages for you today!"));
  EXPECT_THAT(sent(), Not(HasText("From: Ares")));
  EXPECT_EQ(dir.get("MESSAGES.DAT"), base);
  EXPECT_TRUE(d.st.error_resumed);
  EXPECT_EQ(d.st.resumed_errnum, 24);  // "Device Timeout"
  EXPECT_EQ(d.st.resumed_line, 141);
}

TEST_F(CheckTest, ABaseThatCannotBeReadIsNeitherShownNorRewritten) {
  // A directory under the base's name cannot be read as a file. Unlike a busy lock or a full disk,
  // this leaves no error for the exit to log.
  dir.make_directory("MESSAGES.DAT");
  keys("\r");
  ASSERT_EQ(run(check_letters), End::kMenu);
  EXPECT_THAT(sent(), HasText("Sorry...  No messages for you today!"));
  EXPECT_TRUE(dir.exists("MESSAGES.DAT"));
  EXPECT_FALSE(dir.has("MESSAGES.DAT"));  // still the directory, no file made
  EXPECT_FALSE(d.st.error_resumed);
}

}  // namespace
}  // namespace dv::game::testing
