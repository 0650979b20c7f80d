/*
 * Stands between the door and another line, translating in both directions. Received bytes pass
 * the telnet filter, then the UTF-8 decoder, and wait in ready_ for read_byte; sent bytes take the
 * opposite order. Both filters keep state between bytes, so they are restarted when the options
 * change.
 */
#include "platform/coded_line.h"

namespace dv::platform {

namespace {
// Bytes read through the telnet filter when input is thrown away; the rest of
// a flood is dropped unread.
constexpr int kMaxCleared = 32768;
}  // namespace

void CodedLine::restart_filters() {
  telnet_ = TelnetFilter(options_.telnet && options_.negotiate);
  utf8_ = Utf8ToCp437();
  ready_.clear();
}

void CodedLine::set_options(const LineOptions& options) {
  inner_.set_options(options);
  // Setting the same options again must not restart the filters, or a sequence half received would
  // be lost.
  if (options == options_) return;
  options_ = options;
  offered_ = false;
  restart_filters();
}

bool CodedLine::open(int port, int irq, bool fossil, int16_t& fossil_status) {
  if (!inner_.open(port, irq, fossil, fossil_status)) return false;
  if (!offered_ && options_.telnet && options_.negotiate) {
    // close() leaves this set, so only changed options bring a new offer.
    offered_ = true;
    inner_.send(telnet_.offer());
  }
  return true;
}

bool CodedLine::send(std::string_view bytes) {
  if (!options_.utf8 && !options_.telnet) return inner_.send(bytes);
  std::string out = options_.utf8 ? cp437_to_utf8(bytes) : std::string(bytes);
  // Escaping comes last because it must double the 255 bytes that really go out, not those of the
  // CP437 text.
  if (options_.telnet) out = telnet_escape(out);
  return inner_.send(out);
}

void CodedLine::pump() {
  std::string data, reply;
  // A byte may yield nothing, as part of a telnet command or of a longer UTF-8 character, so
  // reading goes on until something comes out.
  while (ready_.empty() && inner_.data_waiting()) {
    const int byte = inner_.read_byte();
    if (byte < 0) break;
    data.clear();
    if (options_.telnet) {
      telnet_.feed(static_cast<uint8_t>(byte), data, reply);
    } else {
      data.push_back(static_cast<char>(byte));
    }
    std::string cp437;
    if (options_.utf8) {
      for (char c : data) utf8_.feed(static_cast<uint8_t>(c), cp437);
    } else {
      cp437 = data;
    }
    for (char c : cp437) ready_.push_back(static_cast<uint8_t>(c));
  }
  // Sent straight to the inner line, since send() would double the 255 that starts a telnet
  // command.
  if (!reply.empty()) inner_.send(reply);
}

int CodedLine::read_byte() {
  pump();
  if (ready_.empty()) return -1;
  const int byte = ready_.front();
  ready_.pop_front();
  return byte;
}

bool CodedLine::data_waiting() {
  pump();
  return !ready_.empty();
}

void CodedLine::close() {
  inner_.close();
  ready_.clear();
}

void CodedLine::clear_input() {
  ready_.clear();
  // A half-received character is forgotten, but the telnet filter is kept, as the stream may stand
  // in the middle of a command.
  utf8_ = Utf8ToCp437();
  if (!options_.telnet) {
    inner_.clear_input();
    return;
  }
  // The client's commands among the bytes thrown away are still heard (and
  // answered), so the stream stays in step; only the caller's data goes.
  std::string data, reply;
  for (int n = 0; n < kMaxCleared && inner_.data_waiting(); ++n) {
    const int byte = inner_.read_byte();
    if (byte < 0) break;
    telnet_.feed(static_cast<uint8_t>(byte), data, reply);
  }
  inner_.clear_input();
  if (!reply.empty()) inner_.send(reply);
}

}  // namespace dv::platform
