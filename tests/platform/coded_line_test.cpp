// The telnet filter and the UTF-8 translation, through the line the door
// reads and writes: received sequences are split at every byte, with the
// second part arriving a second after the first.
#include "platform/coded_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/telnet.h"
#include "tests/testing/fakes.h"

namespace dv::platform {
namespace {

using dv::testing::visible;
using std::chrono::milliseconds;
using namespace std::string_literals;

// The door's side is line and the client's side is fp.line, whose sent collects the bytes that
// went out. fp is declared first because line is built on it. The options are set before open,
// since opening is what sends the telnet offer.
struct Fixture {
  dv::testing::FakePlatform fp;
  CodedLine line{fp.line};

  explicit Fixture(LineOptions options) {
    line.set_options(options);
    int16_t status = 0;
    line.open(1, 0, false, status);
  }
  // Everything the door can read now.
  std::string read_all() {
    std::string out;
    // A negative result means that nothing can be read at present, not that the line has ended.
    for (int b = line.read_byte(); b >= 0; b = line.read_byte())
      out.push_back(static_cast<char>(b));
    return out;
  }
  // `bytes` arriving in two parts split at `at`, read as they come.
  std::string receive(const std::string& bytes, size_t at) {
    // Both parts are queued at once, but the second is stamped a second ahead. The first read_all
    // therefore sees only the first part, and whatever was left half done must wait in the line
    // until the clock moves on.
    fp.line.type_at(fp.clock.monotonic(), bytes.substr(0, at));
    fp.line.type_at(fp.clock.monotonic() + milliseconds(1000), bytes.substr(at));
    std::string out = read_all();
    fp.clock.advance(milliseconds(1000));
    return out + read_all();
  }
};

LineOptions telnet(bool negotiate = false, bool utf8 = false) {
  LineOptions o;
  o.telnet = true;
  o.negotiate = negotiate;
  o.utf8 = utf8;
  return o;
}

LineOptions utf8_only() {
  LineOptions o;
  o.utf8 = true;
  return o;
}

// read is what gets through to the door, and reply is what goes back to the client without the
// door's doing.
struct Case {
  const char* name;
  LineOptions options;
  std::string received;
  std::string read;   // what the door reads
  std::string reply;  // what the line answers the client
};

// Kept as separate strings because a hex escape takes in every hex digit after it: "\xff" followed
// directly by b would be read as one longer escape.
const std::string IAC = "\xff", WILL = "\xfb", WONT = "\xfc", DO = "\xfd", DONT = "\xfe",
                  SB = "\xfa", SE = "\xf0";

// Text with a zero byte in it needs the s suffix, or the string would end there. In the last row a
// command falls between the two bytes of an e with an acute accent, which still becomes 82 hex,
// and the doubled 255 is one byte that is not valid UTF-8, so it reads as "?".
const Case kCases[] = {
    {"plain text", telnet(), "abc\r", "abc\r", ""},
    {"escaped 255", telnet(), "a" + IAC + IAC + "b",
     "a\xff"
     "b",
     ""},
    {"negotiation removed", telnet(), "x" + IAC + DO + "\x01" + IAC + WILL + "\x18" + "y", "xy",
     ""},
    {"commands removed", telnet(), IAC + "\xf1" + "a" + IAC + "\xf9" + IAC + "\xf6" + "b", "ab",
     ""},
    {"sub-negotiation removed", telnet(),
     "a" + IAC + SB + "\x1f\x00\x50\x00\x19"s + IAC + SE + "b", "ab", ""},
    {"255 inside a sub-negotiation", telnet(),
     IAC + SB + "\x18" + IAC + IAC + "z" + IAC + SE + "q", "q", ""},
    {"unended sub-negotiation ends at the next command", telnet(),
     IAC + SB + "\x18\x00"s + IAC + DO + "\x03" + "ok", "ok", ""},
    {"CR LF and CR NUL are one CR", telnet(), "a\r\nb\r\0c\r\r\n"s, "a\rb\rc\r\r", ""},
    {"a lone LF stays", telnet(), "a\nb", "a\nb", ""},
    {"a quiet door answers nothing", telnet(), IAC + DO + "\x18" + IAC + WILL + "\x1f" + "k",
     "k", ""},
    {"negotiating: our own options agreed silently", telnet(true),
     IAC + DO + "\x01" + IAC + DO + "\x03" + IAC + WILL + "\x00"s + "k", "k", ""},
    {"negotiating: others refused", telnet(true), IAC + DO + "\x18" + IAC + WILL + "\x1f" + "k",
     "k", IAC + WONT + "\x18" + IAC + DONT + "\x1f"},
    {"negotiating: turning off is agreed once", telnet(true),
     IAC + DONT + "\x01" + IAC + DONT + "\x01" + IAC + WONT + "\x03" + IAC + WONT + "\x03", "",
     IAC + WONT + "\x01" + IAC + DONT + "\x03"},
    {"UTF-8 in", utf8_only(), "\xc3\xa9=\xe2\x95\x90\xf0\x9f\x98\x80!", "\x82=\xcd?!", ""},
    {"UTF-8 under telnet", telnet(false, true), "\xc3" + IAC + "\xf1" + "\xa9" + IAC + IAC,
     "\x82?", ""},
};

TEST(CodedLine, ReceivedSequencesSplitAtEveryByte) {
  for (const Case& c : kCases) {
    // Splitting at 0 and at the full length is included, which gives an empty first or second
    // part. Each split needs a new fixture, because the line keeps its decoding state from one
    // byte to the next.
    for (size_t at = 0; at <= c.received.size(); ++at) {
      Fixture f(c.options);
      // Drops the offer made at opening, so that only answers to the received bytes are compared.
      f.fp.line.sent.clear();
      EXPECT_EQ(visible(f.receive(c.received, at)), visible(c.read))
          << c.name << ", split " << at;
      EXPECT_EQ(visible(f.fp.line.sent), visible(c.reply)) << c.name << ", split " << at;
    }
  }
}

// With both translations on, the text becomes UTF-8 first: byte FF is a no-break space in CP437
// and goes out as C2 A0, which leaves no 255 to double.
TEST(CodedLine, SentBytes) {
  const struct {
    const char* name;
    LineOptions options;
    std::string door, line;
  } cases[] = {
      {"untouched", LineOptions{}, "\xcd\xff\x07\0"s, "\xcd\xff\x07\0"s},
      {"255 doubled", telnet(),
       "a\xff\xff"
       "b",
       "a\xff\xff\xff\xff"
       "b"},
      {"UTF-8, controls kept", utf8_only(), "\x1b[1;37;40m\xcd\xcd\x07\0\r\n"s,
       "\x1b[1;37;40m\xe2\x95\x90\xe2\x95\x90\x07\0\r\n"s},
      {"UTF-8 under telnet", telnet(false, true), "\xff\xdb", "\xc2\xa0\xe2\x96\x88"},
  };
  for (const auto& c : cases) {
    Fixture f(c.options);
    f.fp.line.sent.clear();
    EXPECT_TRUE(f.line.send(c.door));
    EXPECT_EQ(visible(f.fp.line.sent), visible(c.line)) << c.name;
  }
}

TEST(CodedLine, OfferGoesOutOnceAndOnlyWhenAsked) {
  Fixture quiet(telnet());
  EXPECT_EQ(quiet.fp.line.sent, "");

  Fixture f(telnet(true));
  const std::string offer = IAC + WILL + "\x01" + IAC + WILL + "\x03" + IAC + WILL + "\x00"s +
                            IAC + DO + "\x03" + IAC + DO + "\x00"s;
  EXPECT_EQ(visible(f.fp.line.sent), visible(offer));
  // The door closes and opens the line again while the caller is idle.
  f.line.close();
  int16_t status = 0;
  f.line.set_options(telnet(true));
  EXPECT_TRUE(f.line.open(1, 0, false, status));
  // The second open adds nothing, so the line remembers across close, and across setting the
  // options again, that the offer was made. Repeating it would put the same questions to a client
  // that has already had them.
  EXPECT_EQ(visible(f.fp.line.sent), visible(offer));
}

// Clearing has to run the waiting bytes through the telnet filter and not just throw them away.
// Otherwise the request would go unanswered and the end of the sub-negotiation would reach the
// door as typing.
TEST(CodedLine, ClearedInputKeepsTheTelnetStreamInStep) {
  Fixture f(telnet(true, true));
  f.fp.line.sent.clear();
  // Typing, a request and half a sub-negotiation arrive before input is cleared.
  f.fp.line.type("junk\xe2\x95" + IAC + WILL + "\x18" + IAC + SB + "\x18");
  f.line.clear_input();
  EXPECT_EQ(visible(f.fp.line.sent), visible(IAC + DONT + "\x18"));  // still answered
  EXPECT_EQ(f.read_all(), "");
  f.fp.line.type("\x00xterm"s + IAC + SE + "ab");  // the rest of the sub-negotiation
  // The xterm belongs to the sub-negotiation still open from before the clearing. The half
  // character E2 95 is forgotten too, or a "?" would come before ab.
  EXPECT_EQ(f.read_all(), "ab");
}

TEST(CodedLine, DataWaitingOnlyForBytesTheDoorCanRead) {
  Fixture f(telnet());
  f.fp.line.type(IAC + DO + "\x01");
  // Bytes have arrived, but all of them belong to a telnet command. Saying yes here would send the
  // door to read a byte that is not there.
  EXPECT_FALSE(f.line.data_waiting());
  f.fp.line.type("x");
  EXPECT_TRUE(f.line.data_waiting());
  EXPECT_EQ(f.line.read_byte(), 'x');
}

}  // namespace
}  // namespace dv::platform
