"""A program on a pty, read through an independent terminal emulator."""
import os
import time

import pexpect
import pyte


class PtyScreen:
    """Runs `argv` on an 80x25 pty and keeps a pyte screen of its output;
    `preexec`, when given, runs in the child just before the program starts."""

    def __init__(self, argv, cwd, env=None, rows=25, cols=80, preexec=None):
        full_env = dict(os.environ, TERM="ansi", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        full_env.update(env or {})
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.Stream(self.screen)
        self.raw = b""
        self.child = pexpect.spawn(argv[0], argv[1:], cwd=cwd, env=full_env,
                                   dimensions=(rows, cols), preexec_fn=preexec)

    def display(self):
        return "\n".join(self.screen.display)

    def _pump(self, timeout):
        try:
            data = self.child.read_nonblocking(4096, timeout=timeout)
        except pexpect.TIMEOUT:
            return
        except pexpect.EOF:
            raise
        self.raw += data
        self.stream.feed(data.decode("utf-8", errors="replace"))

    def wait_for(self, text, timeout=10):
        """Waits until the screen shows `text`; fails with the screen shown."""
        deadline = time.monotonic() + timeout
        while text not in self.display():
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"screen never showed {text!r}:\n{self.display()}")
            try:
                self._pump(min(left, 0.2))
            except pexpect.EOF:
                if text in self.display():
                    return
                raise AssertionError(f"program ended before {text!r}:\n{self.display()}")

    def type(self, line):
        """Types `line` and Enter."""
        self.child.send(line.encode("cp437") + b"\r")

    def wait_exit(self, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            try:
                self._pump(0.2)
            except pexpect.EOF:
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"program did not end:\n{self.display()}")
        self.child.close()
        return self.child.exitstatus
