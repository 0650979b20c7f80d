/* The reference for the idle measurement: a door that polls its line without
 * pause, as a door on a single-tasking PC does. It opens the pty named on its
 * command line without blocking and reads it in a loop until it is killed,
 * echoing what arrives. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int fd = open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return 1;
  for (;;) {
    char c;
    if (read(fd, &c, 1) == 1 && write(fd, &c, 1) < 0) return 1;
  }
}
