#include "platform/telnet.h"

namespace dv::platform {

using namespace telnet;

namespace {

void put(std::string& out, uint8_t verb, uint8_t opt) {
  out.push_back(static_cast<char>(kIac));
  out.push_back(static_cast<char>(verb));
  out.push_back(static_cast<char>(opt));
}

}  // namespace

TelnetFilter::TelnetFilter(bool negotiate) : negotiate_(negotiate) {
  if (!negotiate_) return;
  ours_ = {kEcho, kSuppressGoAhead, kBinary};
  theirs_ = {kSuppressGoAhead, kBinary};
}

std::string TelnetFilter::offer() const {
  std::string out;
  if (!negotiate_) return out;
  for (uint8_t opt : {kEcho, kSuppressGoAhead, kBinary}) put(out, kWill, opt);
  for (uint8_t opt : {kSuppressGoAhead, kBinary}) put(out, kDo, opt);
  return out;
}

void TelnetFilter::reset() {
  state_ = State::kData;
  after_cr_ = false;
}

void TelnetFilter::feed(uint8_t byte, std::string& data, std::string& reply) {
  switch (state_) {
    case State::kData:
      if (byte == kIac) {
        state_ = State::kIac;
      } else {
        keep(byte, data);
      }
      return;
    case State::kIac:
      if (byte == kIac) {
        state_ = State::kData;
        keep(byte, data);
      } else {
        command(byte, data);
      }
      return;
    case State::kOption:
      option(byte, reply);
      state_ = State::kData;
      return;
    case State::kSub:
      if (byte == kIac) state_ = State::kSubIac;
      return;
    case State::kSubIac:
      if (byte == kSe) {
        state_ = State::kData;
      } else if (byte == kIac) {
        state_ = State::kSub;  // a 255 inside the sub-negotiation
      } else {
        command(byte, data);  // a client that never ended it: this begins a new command
      }
      return;
  }
}

void TelnetFilter::keep(uint8_t byte, std::string& data) {
  const bool follows_cr = after_cr_;
  after_cr_ = byte == '\r';
  if (follows_cr && (byte == '\n' || byte == '\0')) return;
  data.push_back(static_cast<char>(byte));
}

// After IAC: a verb waits for its option, SB opens a sub-negotiation, any
// other command (NOP, GA, AYT, ...) is dropped. A byte below the commands is
// not a command at all and is kept as data.
void TelnetFilter::command(uint8_t byte, std::string& data) {
  if (byte >= kWill && byte <= kDont) {
    verb_ = byte;
    state_ = State::kOption;
  } else if (byte == kSb) {
    state_ = State::kSub;
  } else {
    state_ = State::kData;
    if (byte < kSe) keep(byte, data);
  }
}

void TelnetFilter::option(uint8_t opt, std::string& reply) {
  if (!negotiate_) return;
  const bool about_us = verb_ == kDo || verb_ == kDont;
  std::set<uint8_t>& on = about_us ? ours_ : theirs_;
  const bool wants_on = verb_ == kDo || verb_ == kWill;
  const uint8_t refuse = about_us ? kWont : kDont;
  if (wants_on) {
    if (!on.count(opt)) put(reply, refuse, opt);
  } else if (on.erase(opt)) {
    put(reply, refuse, opt);  // agree to turn it off, once
  }
}

std::string telnet_escape(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    out.push_back(c);
    if (static_cast<uint8_t>(c) == kIac) out.push_back(c);
  }
  return out;
}

}  // namespace dv::platform
