// The caller's line as the door sees it: another line seen through the telnet
// filter and the UTF-8 translation its options ask for. Every byte the door
// sends or reads passes here, so every output path (text, rules, block
// characters, bells, the zero bytes after an ANSI screen) is translated alike;
// with neither option the bytes pass untouched.
#pragma once

#include <deque>
#include <string>

#include "platform/cp437.h"
#include "platform/line.h"
#include "platform/telnet.h"

namespace dv::platform {

class CodedLine : public Line {
 public:
  // REQUIRES: `inner` outlives this line.
  explicit CodedLine(Line& inner) : inner_(inner) {}

  // Keeps the options and hands them on to the inner line; changed options
  // start the filters afresh.
  void set_options(const LineOptions& options) override;
  // Opens the inner line; when asked to negotiate, sends the door's telnet
  // offer on the first open of the descriptor (a reopen says nothing again).
  bool open(int port, int irq, bool fossil, int16_t& fossil_status) override;
  void close() override;
  bool is_open() const override { return inner_.is_open(); }
  // CP437 in: UTF-8 on the line when asked, 255 doubled under telnet.
  bool send(std::string_view bytes) override;
  // The next CP437 byte the caller typed, or -1 at once.
  int read_byte() override;
  bool data_waiting() override;
  // Throws away what the caller typed; telnet commands among it still count.
  void clear_input() override;
  void set_send_limit(std::chrono::milliseconds limit) override {
    inner_.set_send_limit(limit);
  }
  bool output_stalled() const override { return inner_.output_stalled(); }
  bool carrier_lost() override { return inner_.carrier_lost(); }
  void set_dtr(bool on) override { inner_.set_dtr(on); }
  bool is_socket(int fd) const override { return inner_.is_socket(fd); }
  std::string device_name(int port) const override { return inner_.device_name(port); }

 private:
  // Moves received bytes through the filters until one comes out for the
  // door or the inner line has none left; sends what the filter answers.
  void pump();
  void restart_filters();

  Line& inner_;
  LineOptions options_;
  TelnetFilter telnet_;
  Utf8ToCp437 utf8_;
  std::deque<uint8_t> ready_;  // bytes for the door, already translated
  bool offered_ = false;       // the telnet offer went out on this descriptor
};

}  // namespace dv::platform
