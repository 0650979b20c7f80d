/* The floor for the echo measurement: the least a program can do to echo a
 * caller's keys on a pty. It opens the pty named on its command line, makes it
 * raw, and for each read writes the echo back at once in one write: the byte
 * itself, or for a Backspace the erase a door sends (BS, blank, BS). */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int fd = open(argv[1], O_RDWR | O_NOCTTY);
  if (fd < 0) return 1;
  struct termios t;
  if (tcgetattr(fd, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
  }
  for (;;) {
    char in[64], out[192];
    ssize_t n = read(fd, in, sizeof in);
    if (n <= 0) return 0;
    size_t k = 0;
    for (ssize_t i = 0; i < n; ++i) {
      if (in[i] == '\b') {
        out[k++] = '\b';
        out[k++] = ' ';
        out[k++] = '\b';
      } else {
        out[k++] = in[i];
      }
    }
    if (write(fd, out, k) != (ssize_t)k) return 1;
  }
}
