// The caller's line: a serial device or the standard input and output.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace dv::platform {

// What the board says about the line beyond its port, set before open().
struct LineOptions {
  // An inherited descriptor (a socket, or an open serial device) that is the
  // line; -1: the port or the standard input and output as open() says.
  int descriptor = -1;
  // Telnet travels on the line: commands the caller's client sends are taken
  // out of what is read, and a 255 sent is doubled.
  bool telnet = false;
  // With telnet: the door offers its own options once (it echoes, suppresses
  // go-ahead, sends 8-bit bytes) and answers the client's requests.
  bool negotiate = false;
  // The caller's terminal is UTF-8: the door's CP437 goes out as UTF-8 and
  // what he types comes back as CP437.
  bool utf8 = false;
  bool operator==(const LineOptions&) const = default;
};

class Line {
 public:
  virtual ~Line() = default;
  // Opens port `port` (1 to 15) keeping the line settings the BBS left, with
  // XON/XOFF and CTS/RTS flow control. `irq` is accepted and has no effect.
  // With `fossil` set, `fossil_status` receives 0x1954 when the driver-owned
  // line (standard input and output) is present. Returns false when the
  // device cannot be opened.
  virtual bool open(int port, int irq, bool fossil, int16_t& fossil_status) = 0;
  virtual void close() = 0;
  virtual bool is_open() const = 0;
  // Sends every byte in order. Returns false when the carrier is gone (or a
  // write failed for that reason), or when the caller did not take the bytes
  // within the send limit; true when no line is open.
  virtual bool send(std::string_view bytes) = 0;
  // How long a send may wait for the caller to take its bytes (flow control
  // holding the line back, a client that stopped reading). A send that waits
  // longer gives up, and the output counts as stalled from then on.
  virtual void set_send_limit(std::chrono::milliseconds limit) { (void)limit; }
  // True once a send gave up waiting for the caller to take its bytes.
  virtual bool output_stalled() const { return false; }
  // The next received byte (0 to 255), or -1 at once when none is waiting.
  virtual int read_byte() = 0;
  // True when at least one received byte is waiting.
  virtual bool data_waiting() = 0;
  virtual void clear_input() = 0;
  // True when the carrier is lost (hang-up, end of file, SIGHUP/SIGTERM);
  // false while present and when no line is open.
  virtual bool carrier_lost() = 0;
  virtual void set_dtr(bool on) = 0;
  // Takes `options` for the next open(); a line that cannot honour one
  // ignores it.
  virtual void set_options(const LineOptions& options) { (void)options; }
  // True when `fd` is an inherited descriptor of a connected socket.
  virtual bool is_socket(int fd) const {
    (void)fd;
    return false;
  }
  // What the sysop knows port `port` by in an error line: the device open()
  // tries for it, where the line has one.
  virtual std::string device_name(int port) const { return "COM" + std::to_string(port); }
};

}  // namespace dv::platform
