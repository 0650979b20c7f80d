/*
 * Carries bytes between the program and the caller over one or two descriptors, with terminal
 * settings changed on open() and put back on close(). open() takes the descriptors from one of
 * three sources and clears the hang-up and stall marks, which then last until the next open().
 * Input passes through fill() into received_, where taken_ marks how far read_byte() has got.
 * Output goes from send() through write_all() to write_some(), which tries once without blocking.
 * A loss noticed on either path sets hung_, after which carrier_lost() keeps answering true.
 */
#include "platform/posix/posix_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/posix/fd_io.h"
#include "platform/posix/signals.h"

namespace dv::platform::posix {

namespace {

constexpr int16_t kDriverPresent = 0x1954;

// Compares the device behind each descriptor, not the descriptor numbers, so two separate opens of
// one terminal match.
bool same_tty(int a, int b) {
  struct stat sa, sb;
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

void set_tty(int fd, const termios& t) {
  while (::tcsetattr(fd, TCSANOW, &t) != 0 && errno == EINTR) {
  }
}

}  // namespace

// The character size, speed and CLOCAL bits are not touched; reports_hangup() later reads CLOCAL
// as the board left it. With ISIG off, a caller's Ctrl-C arrives as byte 3 and raises no signal.
termios held_settings(const termios& board, bool pty) {
  termios t = board;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | INPCK);
  if (pty)
    t.c_iflag &= ~(IXON | IXOFF);
  else
    t.c_iflag |= IXON | IXOFF;
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag |= CREAD | CRTSCTS;
  t.c_cflag &= ~HUPCL;
  // A read is satisfied by a single byte, with no timer between bytes.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

bool is_pty(int fd) {
  // The terminal sides of Unix 98 ptys (/dev/pts/N) have majors 136 to 143;
  // the old BSD ones (/dev/ttyp0 ...) major 3.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned m = major(st.st_rdev);
  return (m >= 136 && m <= 143) || m == 3;
}

PosixLine::PosixLine(const Env& env, int fd_in, int fd_out)
    : env_(env), std_in_(fd_in), std_out_(fd_out) {}

// close() only parks a COM device, so the real close has to come after it.
PosixLine::~PosixLine() {
  close();
  if (parked_fd_ >= 0) ::close(parked_fd_);
}

std::string PosixLine::device_path(const Env& env, int port) {
  std::string named = env.get("DV_COM" + std::to_string(port));
  if (!named.empty()) return named;
  return "/dev/ttyS" + std::to_string(port - 1);
}

bool PosixLine::open(int port, int /*irq*/, bool fossil, int16_t& fossil_status) {
  // Closing first puts the old settings back and parks the COM device, so that open_device() can
  // pick it up again and save the board's settings, not the raw ones.
  close();
  hung_ = false;
  stalled_ = false;
  received_.clear();
  taken_ = 0;
  bool ok = descriptor_ >= 0 ? open_inherited(fossil_status)
             : fossil         ? open_driver_owned(fossil_status)
                              : open_device(port);
  if (!ok) return false;
  open_ = true;
  watch_hangup_signals();
  if (on_open_) on_open_(in_, out_);
  return true;
}

bool PosixLine::open_device(int port) {
  if (port < 1) return false;
  std::string path = device_path(env_, port);
  int fd = -1;
  // A parked descriptor is reused only for the same path; one for another device is closed before
  // the new open.
  if (parked_fd_ >= 0 && parked_path_ == path) {
    fd = parked_fd_;
  } else {
    if (parked_fd_ >= 0) ::close(parked_fd_);
    // O_NONBLOCK keeps the open from waiting for carrier, and O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    fd = open_retry(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  }
  // The parked descriptor is by now either in use or closed; forgetting it keeps the destructor
  // from closing it a second time.
  parked_fd_ = -1;
  parked_path_.clear();
  if (fd < 0) return false;
  path_ = path;
  in_ = out_ = fd;
  own_fd_ = true;
  make_raw(fd, saved_in_);
  int bits = 0;
  modem_lines_ = ::ioctl(fd, TIOCMGET, &bits) == 0;
  return true;
}

bool PosixLine::open_driver_owned(int16_t& fossil_status) {
  bool present = ::fcntl(std_in_, F_GETFL) != -1 && ::fcntl(std_out_, F_GETFL) != -1;
  fossil_status = present ? kDriverPresent : 0;
  if (!present) return false;
  in_ = std_in_;
  out_ = std_out_;
  own_fd_ = false;
  modem_lines_ = false;  // the board watches the modem; we see end of file
  make_raw(in_, saved_in_);
  // When both descriptors are one terminal, a second make_raw() would save the already raw
  // settings as if they were the board's.
  if (out_ != in_ && !same_tty(in_, out_)) make_raw(out_, saved_out_);
  return true;
}

bool PosixLine::open_inherited(int16_t& fossil_status) {
  if (::fcntl(descriptor_, F_GETFL) == -1) return false;
  fossil_status = kDriverPresent;
  in_ = out_ = descriptor_;
  own_fd_ = false;
  socket_ = is_socket(descriptor_);
  int bits = 0;
  modem_lines_ = !socket_ && ::ioctl(descriptor_, TIOCMGET, &bits) == 0;
  if (!socket_) make_raw(descriptor_, saved_in_);
  return true;
}

// The socket must also have a peer: a listening or unconnected one answers false.
bool PosixLine::is_socket(int fd) const {
  struct stat st;
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) &&
         ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0;
}

void PosixLine::make_raw(int fd, SavedTty& saved) {
  termios t{};
  // On a pipe or socket saved.fd stays -1, which makes the later restore() do nothing.
  if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0) return;
  saved.fd = fd;
  saved.settings = t;
  set_tty(fd, held_settings(t, is_pty(fd)));
}

void PosixLine::restore(SavedTty& saved) {
  if (saved.fd >= 0) set_tty(saved.fd, saved.settings);
  saved.fd = -1;
}

void PosixLine::close() {
  if (!open_) return;
  // What a caller who stopped reading never took is dropped, so that closing
  // the device does not wait for it to drain.
  if (stalled_ && ::isatty(out_)) ::tcflush(out_, TCOFLUSH);
  restore(saved_out_);
  restore(saved_in_);
  if (own_fd_) {
    parked_fd_ = in_;
    parked_path_ = path_;
  }
  in_ = out_ = -1;
  own_fd_ = false;
  socket_ = false;
  open_ = false;
  received_.clear();
  taken_ = 0;
}

bool PosixLine::send(std::string_view bytes) {
  // With no line open the bytes are dropped and count as sent.
  if (!open_) return true;
  if (carrier_lost() || stalled_) return false;
  if (write_all(bytes)) return true;
  // A stall is kept apart from a hang-up: running out of time sets only stalled_, any other
  // failure counts as a lost line.
  if (!stalled_) hung_ = true;
  return false;
}

// One write that never blocks: a descriptor the board handed over in
// blocking mode is switched to non-blocking for the write alone.
ssize_t PosixLine::write_some(std::string_view bytes) {
  const int flags = ::fcntl(out_, F_GETFL);
  const bool blocking = flags != -1 && (flags & O_NONBLOCK) == 0;
  // The flag belongs to the open file, which other processes may share, so it is put back straight
  // after the write.
  if (blocking) ::fcntl(out_, F_SETFL, flags | O_NONBLOCK);
  const ssize_t n = ::write(out_, bytes.data(), bytes.size());
  // The fcntl() below may change errno, which write_all() needs to tell a full line from a failed
  // one.
  const int err = errno;
  if (blocking) ::fcntl(out_, F_SETFL, flags);
  errno = err;
  return n;
}

bool PosixLine::write_all(std::string_view bytes) {
  using std::chrono::steady_clock;
  // One deadline covers the whole call; partial writes do not extend it, and it is checked only
  // when there is no room.
  const steady_clock::time_point deadline = steady_clock::now() + send_limit_;
  while (!bytes.empty()) {
    ssize_t n = write_some(bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      if (hangup_signalled()) return false;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Flow control holds the output back, or the caller stopped reading:
      // wait until it may go on, looking at the carrier now and then, but no
      // longer than the send limit.
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
      if (left.count() <= 0) {
        stalled_ = true;
        return false;
      }
      // Each wait is at most a second: with 2500 ms left and no room appearing, the waits are
      // 1000, 1000 and 500 ms.
      short r = poll_fd(out_, POLLOUT, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
      if (hung_up(r) || hangup_signalled() || modem_carrier_gone()) return false;
      continue;
    }
    return false;
  }
  return true;
}

void PosixLine::fill() {
  // Nothing new is read until the buffered bytes are used up, and those can still be taken after a
  // hang-up.
  if (taken_ < received_.size() || hung_) return;
  received_.clear();
  taken_ = 0;
  short r = poll_fd(in_, POLLIN, 0);
  if (r & POLLIN) {
    if (read_some(in_, received_, 512) == ReadResult::kEnd) hung_ = true;
  } else if (hung_up(r)) {
    hung_ = true;
  }
}

int PosixLine::read_byte() {
  if (!open_) return -1;
  fill();
  if (taken_ == received_.size()) return -1;
  // The cast keeps byte 0xFF as 255, distinct from the -1 that means no byte.
  return static_cast<uint8_t>(received_[taken_++]);
}

bool PosixLine::data_waiting() {
  if (!open_) return false;
  fill();
  return taken_ < received_.size();
}

void PosixLine::clear_input() {
  received_.clear();
  taken_ = 0;
  if (!open_) return;
  if (::isatty(in_)) {
    ::tcflush(in_, TCIFLUSH);
    return;
  }
  // The count bounds the loop, so a peer that keeps sending cannot hold the program here.
  for (int i = 0; i < 64 && !hung_; ++i) {  // a pipe or socket: read what is there
    fill();
    if (received_.empty()) break;
    received_.clear();
    taken_ = 0;
  }
}

bool PosixLine::modem_carrier_gone() {
  int bits = 0;
  // If the modem lines cannot be read, the carrier is taken to be still there.
  if (!modem_lines_ || ::ioctl(in_, TIOCMGET, &bits) != 0) return false;
  return (bits & TIOCM_CD) == 0;
}

bool PosixLine::carrier_lost() {
  if (!open_) return false;
  if (hangup_signalled()) return true;
  if (!hung_ && hung_up(poll_fd(in_, POLLIN, 0))) hung_ = true;
  if (!hung_) fill();  // an end of file shows only when read
  // Polling for no events still reports hang-ups and errors.
  if (!hung_ && out_ != in_ && hung_up(poll_fd(out_, 0, 0))) hung_ = true;
  if (!hung_ && modem_carrier_gone()) hung_ = true;
  return hung_;
}

void PosixLine::set_dtr(bool on) {
  if (!open_) return;
  if (socket_) {
    if (!on) ::shutdown(in_, SHUT_RDWR);  // a socket hangs up by ending the connection
    return;
  }
  int bit = TIOCM_DTR;
  ::ioctl(in_, on ? TIOCMBIS : TIOCMBIC, &bit);  // fails on a pty: nothing to drop
}

// A descriptor at end of file stays readable, so waiting on it after a hang-up would return at
// once every time.
int PosixLine::wait_fd() const { return open_ && !hung_ ? in_ : -1; }

int PosixLine::hangup_fd() const { return open_ && !hung_ && out_ != in_ ? out_ : -1; }

bool PosixLine::reports_hangup() const {
  if (!open_ || !modem_lines_) return true;
  // With CLOCAL clear the kernel hangs the device up when the carrier drops.
  termios t{};
  // If the settings cannot be read the answer is false, which leaves the modem lines to be asked.
  return ::tcgetattr(in_, &t) == 0 && (t.c_cflag & CLOCAL) == 0;
}

}  // namespace dv::platform::posix
