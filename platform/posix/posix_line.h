// The caller's line on Linux: a tty device (COMn) or the standard input and
// output the board handed the door ("/FD").
//
// COMn is the device named by the environment variable DV_COMn, else
// /dev/ttyS<n-1>. It is opened raw with the speed the board left, CTS/RTS and
// XON/XOFF flow control (on a pty, where no modem is paced, XON/XOFF stays
// off, so that a caller's Ctrl-S cannot freeze his screen). Carrier is the
// modem's carrier-detect line where the device has modem lines; on one
// without (a pty) it is the hang-up the kernel reports. A SIGHUP or SIGTERM
// while the line is in use counts as carrier loss too, and so does a failed
// write. No write waits for the caller longer than the send limit: every
// write is made without blocking (the descriptor's blocking mode put back
// after it), and while the caller does not take the bytes the line waits for
// room only until the limit runs out.
//
// A tty line is left exactly as the board set it up: close() puts back every
// setting the line changed, hang-up-on-close included. While the door holds
// the line, hang-up-on-close is off, and a COM device the line opened itself
// stays open across close() and a later open() of the same device (the line
// refresh), so that closing never hangs the caller up; it is closed for good
// when the line is destroyed.
//
// An inherited descriptor named in the options (a board's socket, or a serial
// device it opened) is the line itself, whatever open() is asked. It stays the
// board's: closing the line leaves it open, and the caller returns to the
// board on it. On a socket, carrier loss is the peer closing it or a reset,
// and dropping DTR (hanging up) shuts the connection down.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/env.h"
#include "platform/line.h"
#include "platform/posix/line_descriptors.h"

namespace dv::platform::posix {

// The settings a tty line is held in, from those the board left: raw, 8-bit,
// the speed and character size kept, CTS/RTS flow control, hang-up-on-close
// off, and XON/XOFF flow control on a serial device but not on a pty.
termios held_settings(const termios& board, bool pty);

// True when `fd` is the terminal side of a pseudo-terminal.
bool is_pty(int fd);

class PosixLine : public Line, public LineDescriptors {
 public:
  // `env` names the devices; `fd_in` and `fd_out` are the driver-owned line
  // (the standard input and output unless a test hands others).
  explicit PosixLine(const Env& env, int fd_in = 0, int fd_out = 1);
  ~PosixLine() override;
  PosixLine(const PosixLine&) = delete;
  PosixLine& operator=(const PosixLine&) = delete;

  bool open(int port, int irq, bool fossil, int16_t& fossil_status) override;
  void close() override;
  bool is_open() const override { return open_; }
  bool send(std::string_view bytes) override;
  void set_send_limit(std::chrono::milliseconds limit) override { send_limit_ = limit; }
  bool output_stalled() const override { return stalled_; }
  int read_byte() override;
  bool data_waiting() override;
  void clear_input() override;
  bool carrier_lost() override;
  void set_dtr(bool on) override;
  // The descriptor received bytes arrive on; -1 when closed or hung up.
  int wait_fd() const override;
  // The output when it is another descriptor than the input; -1 otherwise.
  int hangup_fd() const override;
  // True unless the line is a device with modem lines whose carrier loss
  // the kernel is told to ignore (CLOCAL): there only asking the modem
  // lines tells. A pty, a socket, a pipe and a device the kernel hangs up
  // on carrier loss all report it.
  bool reports_hangup() const override;
  void set_options(const LineOptions& options) override { descriptor_ = options.descriptor; }
  bool is_socket(int fd) const override;
  std::string device_name(int port) const override {
    return port < 1 ? Line::device_name(port) : device_path(env_, port);
  }

  // `opened` is told the input and output descriptors each time the line opens.
  void on_open(std::function<void(int fd_in, int fd_out)> opened) { on_open_ = std::move(opened); }

  // The device of COM port `port`: $DV_COM<port>, else /dev/ttyS<port-1>.
  static std::string device_path(const Env& env, int port);

 private:
  // A tty whose settings the line changed, to be put back on close.
  struct SavedTty {
    int fd = -1;
    termios settings{};
  };
  bool open_device(int port);
  bool open_driver_owned(int16_t& fossil_status);
  bool open_inherited(int16_t& fossil_status);
  void make_raw(int fd, SavedTty& saved);
  void restore(SavedTty& saved);
  void fill();
  bool modem_carrier_gone();
  bool write_all(std::string_view bytes);
  ssize_t write_some(std::string_view bytes);

  std::function<void(int, int)> on_open_;
  const Env& env_;
  const int std_in_;
  const int std_out_;
  bool open_ = false;
  bool own_fd_ = false;  // the descriptor is ours (a COM device)
  int parked_fd_ = -1;   // our COM device, kept open while the line is closed
  std::string parked_path_;
  std::string path_;     // the COM device open now
  int in_ = -1;
  int out_ = -1;
  bool modem_lines_ = false;
  int descriptor_ = -1;   // the inherited descriptor the options name
  bool socket_ = false;   // the open line is a socket
  bool hung_ = false;     // the line reported a hang-up or a failed write
  bool stalled_ = false;  // a send gave up waiting for the caller to take bytes
  std::chrono::milliseconds send_limit_{std::chrono::minutes(5)};
  std::string received_;  // bytes read from the line and not yet taken
  size_t taken_ = 0;      // how many of received_ are taken
  SavedTty saved_in_;
  SavedTty saved_out_;
};

}  // namespace dv::platform::posix
