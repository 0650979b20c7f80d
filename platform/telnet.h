// Telnet on the caller's line, as bytes in and bytes out: the commands and
// sub-negotiations a client mixes into what the caller types are taken out,
// and what the door sends is made safe to travel (255 doubled).
//
// The door normally leaves negotiation to the board that accepted the call
// and says nothing of its own. Asked to negotiate, it offers to echo, to
// suppress go-ahead and to send 8-bit bytes both ways and agrees to nothing
// else. It answers every request that asks for a change (refusing an option
// it does not take, agreeing to turn one off) and says nothing to one that
// asks for the state already in force, as the telnet RFC asks, so that two
// peers never loop.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace dv::platform {

namespace telnet {
constexpr uint8_t kIac = 255;
constexpr uint8_t kDont = 254;
constexpr uint8_t kDo = 253;
constexpr uint8_t kWont = 252;
constexpr uint8_t kWill = 251;
constexpr uint8_t kSb = 250;
constexpr uint8_t kSe = 240;
constexpr uint8_t kBinary = 0;
constexpr uint8_t kEcho = 1;
constexpr uint8_t kSuppressGoAhead = 3;
}  // namespace telnet

class TelnetFilter {
 public:
  // `negotiate`: the door offers its options and answers the client.
  explicit TelnetFilter(bool negotiate = false);

  // Takes one received byte: appends what the caller typed to `data` and what
  // the door owes the client to `reply` (always empty unless negotiating).
  // IAC IAC is one 255; CR LF and CR NUL are one CR.
  void feed(uint8_t byte, std::string& data, std::string& reply);

  // Forgets a half-received command (the line's input was thrown away).
  void reset();

  // The door's opening offer; empty unless negotiating.
  std::string offer() const;

 private:
  enum class State { kData, kIac, kOption, kSub, kSubIac };
  void command(uint8_t byte, std::string& data);
  void keep(uint8_t byte, std::string& data);
  void option(uint8_t byte, std::string& reply);

  bool negotiate_;
  State state_ = State::kData;
  uint8_t verb_ = 0;       // WILL, WONT, DO or DONT awaiting its option
  bool after_cr_ = false;  // the last data byte was a CR
  std::set<uint8_t> ours_;    // options the door has on (or offered)
  std::set<uint8_t> theirs_;  // options the door asked the client to turn on
};

// `bytes` with every 255 doubled, as telnet sends a data byte of 255.
std::string telnet_escape(std::string_view bytes);

}  // namespace dv::platform
