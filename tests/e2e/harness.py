"""The one harness of the end-to-end tests and the benchmarks: runs dvgame and
dvconfig on real ptys and reads their screens through pyte.

A program's controlling terminal, standard input, output and error are one
pty, its terminal (for dvgame the sysop's). dvgame's caller is a second pty
whose slave path the door gets as DV_COM1 (or any side a test hands it, such
as a socket). Each side's output feeds its own pyte screen: the caller's bytes
are CP437, the terminal's are UTF-8. Every wait polls the ptys until a
condition holds or a deadline passes; every read is kept with the time it
arrived, for the benchmarks' spans.
"""
import bisect
import codecs
import fcntl
import glob
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time

import pyte

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.path.abspath(os.environ.get('DV_BIN', os.path.join(HERE, '../../build/bin')))
FIXTURES = os.path.abspath(os.environ.get('DV_FIXTURES', os.path.join(HERE, '../fixtures')))
DATA = os.path.abspath(os.path.join(HERE, '../../data'))  # the documents installed beside a game
DEADLINE = 20.0  # seconds any one wait may take before the test fails
# A cross build's programs run under the emulator it names (DV_EMULATOR, such
# as 'qemu-aarch64 -L /'), put in front of every program the harness starts.
EMULATOR = os.environ.get('DV_EMULATOR', '').split()
# The faketime library, preloaded straight into a program where it is found.
FAKETIME_LIBRARY = next(iter(sorted(glob.glob('/usr/lib/*/faketime/libfaketime.so.1'))), None)


# What an xterm-compatible terminal sends for the sysop's keys.
KEYS = {
    'up': '\x1b[A', 'down': '\x1b[B', 'right': '\x1b[C', 'left': '\x1b[D',
    'home': '\x1b[H', 'insert': '\x1b[2~', 'delete': '\x1b[3~',
    'pageup': '\x1b[5~', 'pagedown': '\x1b[6~',
    'f1': '\x1bOP', 'f2': '\x1bOQ', 'f3': '\x1bOR', 'f4': '\x1bOS',
    'f5': '\x1b[15~', 'f6': '\x1b[17~', 'f7': '\x1b[18~', 'f8': '\x1b[19~',
    'f9': '\x1b[20~', 'f10': '\x1b[21~', 'alt-x': '\x1bx', 'alt-n': '\x1bn',
    'enter': '\r', 'backspace': '\x7f', 'escape': '\x1b',
}

# pyte's colour names as PC colour numbers; bold adds 8 (the bright forms).
PC_COLOURS = {'black': 0, 'blue': 1, 'green': 2, 'cyan': 3, 'red': 4,
              'magenta': 5, 'brown': 6, 'white': 7}


def write_all(fd, data):
    """Writes every byte to a non-blocking pty master, waiting while it is full."""
    while data:
        try:
            data = data[os.write(fd, data):]
        except BlockingIOError:
            select.select([], [fd], [], 1)


class View:
    """What a terminal shows: the reading side of a pyte screen."""

    def __init__(self, rows=25, cols=80):
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.Stream(self.screen)

    def find(self, text):
        """(row, column) of the first place `text` shows, or None."""
        for r, line in enumerate(self.screen.display, start=1):
            c = line.find(text)
            if c >= 0:
                return r, c + 1
        return None

    def cursor(self):
        """The cursor's (row, column)."""
        return self.screen.cursor.y + 1, self.screen.cursor.x + 1

    def colour(self, row, col):
        """(foreground, background) of a cell as PC colour numbers."""
        ch = self.screen.buffer[row - 1][col - 1]
        fg = PC_COLOURS.get(ch.fg, 7) + (8 if ch.bold else 0)
        return fg, PC_COLOURS.get(ch.bg, 0)

    def row(self, n):
        """Row `n` (1-based) of the screen as text."""
        return self.screen.display[n - 1]

    def text_at(self, row, col, length):
        return self.row(row)[col - 1:col - 1 + length]

    def text(self):
        return '\n'.join(self.screen.display)

    def numbered(self):
        """The screen with row numbers and the cursor, for failure messages."""
        rows = ['%2d|%s' % (i, line.rstrip()) for i, line in enumerate(self.screen.display, 1)]
        return 'cursor %r\n%s' % (self.cursor(), '\n'.join(rows))


class Side(View):
    """One terminal: the master end of a pty and the pyte screen it feeds."""

    def __init__(self, name, encoding, rows=25, cols=80):
        self.name = name
        self.master, self.slave = pty.openpty()
        # Reads never block: a select that says "readable" while the door
        # closes and reopens the line (its idle refresh) may otherwise find
        # nothing to read and stall the test until the door next writes.
        os.set_blocking(self.master, False)
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack('HHHH', rows, cols, 0, 0))
        self.path = os.ttyname(self.slave)
        super().__init__(rows, cols)
        self.encoding = encoding
        self.decoder = codecs.getincrementaldecoder(encoding)('replace')
        self.raw = b''  # every byte received, for checks on exact sequences
        self.ends, self.times = [], []  # end offset and arrival time of each read
        self.mark = 0  # where the next `next_text` starts looking

    def feed(self, data, now=None):
        self.raw += data
        self.ends.append(len(self.raw))
        self.times.append(time.monotonic() if now is None else now)
        self.stream.feed(self.decoder.decode(data))

    def arrival(self, index):
        """When the byte at `index` of `raw` arrived."""
        return self.times[bisect.bisect_right(self.ends, index)]

    def next_text(self, *texts):
        """The earliest of `texts` (bytes) after the mark, the mark moved past
        it: (text, its last byte's arrival), or None when none has come."""
        best = None
        for text in texts:
            at = self.raw.find(text, self.mark)
            if at >= 0 and (best is None or at < best[0]):
                best = (at, text)
        if best is None:
            return None
        self.mark = best[0] + len(best[1])
        return best[1], self.arrival(self.mark - 1)

    def drawn(self, text):
        """The screen as it stood once the bytes of `text` first came (None
        before they have): for a text that the program may already have
        cleared or moved since, as one read can hold both, such as the
        hand-back's new line below the screen, which scrolls a terminal of
        the screen's height up a row."""
        data = text.encode(self.encoding)
        at = self.raw.find(data)
        if at < 0:
            return None
        view = View(self.screen.lines, self.screen.columns)
        view.stream.feed(self.raw[:at + len(data)].decode(self.encoding, 'replace'))
        return view

    def close(self):
        for fd in (self.master, self.slave):
            if fd is not None:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.master = self.slave = None


def _shown(side):
    """A side's screen for a failure message (numbered where the side can)."""
    return side.numbered() if hasattr(side, 'numbered') else side.text()


def faketime_env(start=None, speed=50):
    """The environment that runs a program's clock `speed` times fast from
    now, or from `start` ('2024-05-01 10:05:00') when given: the faketime
    library preloaded straight into it, so that the program is the tests' own
    child. None when the library is not installed. (The faketime command
    would run the program as its child and share the clock through
    shared-memory objects that a wrapper ended by a signal leaves behind, for
    a later wrapper of the same process id to fail to start on.)"""
    if not FAKETIME_LIBRARY:
        return None
    _sweep_clock_leftovers()
    return {'LD_PRELOAD': FAKETIME_LIBRARY, 'FAKETIME': _clock(start, speed)}


def _sweep_clock_leftovers():
    """Removes the shared-memory objects that the faketime library of a
    program killed outright (the fault tests' kill -9) left behind. They are
    named by the process id, so a later program given the same id would fail
    to start on them once process ids wrap."""
    for path in glob.glob('/dev/shm/faketime_shm_*') + glob.glob('/dev/shm/sem.faketime_sem_*'):
        pid = path.rsplit('_', 1)[1]
        if not pid.isdigit():
            continue
        try:
            os.kill(int(pid), 0)
        except ProcessLookupError:
            try:
                os.unlink(path)
            except OSError:
                pass
        except OSError:
            pass


def _clock(start, speed):
    return '%s x%d' % ('@' + start if start else '+0', speed)


def program_command(name, bin_dir=None):
    """The command that starts program `name` of `bin_dir` (else the build's),
    under the emulator when there is one."""
    return EMULATOR + [os.path.join(bin_dir or BIN, name)]


def fast_command(cmd, env=None, start=None, speed=50):
    """`cmd` and its environment (`env` over the tests' own) with the
    program's clock run `speed` times fast (from `start` when given): the
    faketime library preloaded where it is installed, else the faketime
    command in front. Under an emulator the clock keeps its own pace: this
    machine's faketime library cannot enter the emulated program."""
    environ = dict(os.environ)
    environ.update(env or {})
    if EMULATOR:
        return list(cmd), environ
    clock = faketime_env(start, speed)
    if clock:
        environ.update(clock)
        return list(cmd), environ
    return ['faketime', '-f', _clock(start, speed)] + list(cmd), environ


def pump(programs, timeout):
    """Reads what the sides of any of `programs` have within `timeout` seconds."""
    owner = {side.master: (p, side) for p in programs for side in p.sides()
             if side.master is not None}
    if not owner:
        time.sleep(timeout)
        return
    poller = select.poll()
    for fd in owner:
        poller.register(fd, select.POLLIN)
    ready = dict(poller.poll(max(0, int(timeout * 1000))))
    now = time.monotonic()
    # In the order of the sides, the caller's first: a terminal's answer to
    # the door's position query goes before any other screen is drawn, as
    # the door waits for it only briefly (on a fast clock, a few hundredths
    # of a second).
    for fd in (fd for fd in owner if fd in ready):
        try:
            data = os.read(fd, 65536)
        except (BlockingIOError, InterruptedError):
            data = b''
        except OSError:  # EIO: the other end is closed for now
            data = b''
        if data:
            program, side = owner[fd]
            side.feed(data, now)
            program.answer_position_queries()


class Program:
    """A program whose controlling terminal, standard input, output and error
    are the pty `terminal` (with `ctty` false the pty is no controlling
    terminal, as for a program a board starts on a line it holds).
    `preexec`, when given, runs in the child just before the program starts;
    with `user` (a user id) the program runs as that user, a member of
    `groups` besides his own."""

    def __init__(self, argv, cwd, env=None, preexec=None, user=None, groups=(),
                 terminal='terminal', pass_fds=(), ctty=True):
        self.cwd = cwd
        self.terminal = Side(terminal, 'utf-8')
        environ = dict(os.environ)
        environ.update(env or {})

        def child():
            if ctty:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if preexec:
                preexec()
            if user is not None:
                os.setgroups(list(groups))
                os.setgid(user)
                os.setuid(user)

        slave = self.terminal.slave
        self.started = time.monotonic()
        self.proc = subprocess.Popen(
            argv, cwd=cwd, env=environ, stdin=slave, stdout=slave, stderr=slave,
            start_new_session=True, preexec_fn=child, pass_fds=pass_fds)
        # The terminal's slave end stays the child's alone.
        os.close(slave)
        self.terminal.slave = None

    def sides(self):
        return [self.terminal]

    def answer_position_queries(self):
        pass

    def pump(self, timeout):
        """Reads what every side has within `timeout` seconds."""
        pump([self], timeout)

    def wait_for(self, condition, what, deadline=DEADLINE):
        """Pumps until `condition()` holds; fails with `what` at the deadline."""
        end = time.monotonic() + deadline
        while not condition():
            if time.monotonic() > end:
                screens = ''.join('\n--- %s ---\n%s' % (s.name, _shown(s)) for s in self.sides())
                raise AssertionError('timed out waiting for %s%s' % (what, screens))
            self.pump(0.1)

    def wait_text(self, side, text, deadline=DEADLINE):
        self.wait_for(lambda: text in side.text(), '%r on the %s screen' % (text, side.name),
                      deadline)

    def wait_screen(self, text, deadline=DEADLINE):
        """Waits until the terminal shows `text`."""
        self.wait_text(self.terminal, text, deadline)

    def wait_text_at(self, side, text, row, col=None, deadline=DEADLINE):
        """Waits until `text` shows on row `row` (at column `col` when given)."""
        def shown():
            if col is not None:
                return side.text_at(row, col, len(text)) == text
            return text in side.row(row)
        self.wait_for(shown, '%r at row %d column %s on the %s screen'
                      % (text, row, col, side.name), deadline)

    def wait_raw(self, side, data, deadline=DEADLINE):
        """Waits until the bytes sent to `side` contain `data`."""
        if isinstance(data, str):
            data = data.encode('cp437')
        self.wait_for(lambda: data in side.raw, 'bytes %r to the %s' % (data, side.name),
                      deadline)

    def wait_drawn(self, side, text, deadline=DEADLINE):
        """Waits until `text` has been drawn on `side`; the screen as it stood
        then (see Side.drawn), for a text shown only briefly."""
        self.wait_raw(side, text.encode(side.encoding), deadline)
        return side.drawn(text)

    def idle(self, seconds):
        """Lets `seconds` of real time pass, reading every side meanwhile."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(min(0.1, max(0.0, end - time.monotonic())))

    def press(self, data):
        """Types `data` on the terminal (terminal bytes: b'\\x1b[19~' is F8)."""
        write_all(self.terminal.master, data)

    def type(self, line):
        """Types `line` and Enter on the terminal."""
        self.press(line.encode('cp437') + b'\r')

    def running(self):
        return self.proc.poll() is None

    def program_pid(self):
        """The program's process: under the faketime command, its child."""
        pid = self.proc.pid
        with open('/proc/%d/cmdline' % pid, 'rb') as f:
            if not f.read().startswith(b'faketime'):
                return pid
        with open('/proc/%d/task/%d/children' % (pid, pid)) as f:
            children = f.read().split()
        return int(children[0]) if children else pid

    def cpu_seconds(self):
        """The user and system time the program has used so far."""
        with open('/proc/%d/stat' % self.program_pid()) as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

    def wait_exit(self, deadline=DEADLINE):
        """Waits for the program to end, reading its last output; its exit code."""
        self.wait_for(lambda: self.proc.poll() is not None, 'the program to end', deadline)
        for _ in range(20):  # what is still buffered in the ptys
            before = [len(s.raw) for s in self.sides()]
            self.pump(0.05)
            if before == [len(s.raw) for s in self.sides()]:
                break
        return self.proc.returncode

    def close(self):
        if self.proc.poll() is None:
            # The program first: the faketime wrapper then ends by itself and
            # removes its shared-memory objects. A wrapper killed leaves them
            # behind (and the program running), and a later wrapper given the
            # same process id fails to start over them.
            try:
                program = self.program_pid()
            except OSError:  # ended meanwhile
                program = self.proc.pid
            if program != self.proc.pid:
                os.kill(program, signal.SIGKILL)
                try:
                    self.proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()
        for side in self.sides():
            side.close()


def dvconfig(cwd, preexec=None, bin_dir=None):
    """dvconfig in game directory `cwd` on a terminal that shows UTF-8."""
    return Program(program_command('dvconfig', bin_dir), cwd,
                   env={'TERM': 'ansi', 'LANG': 'C.UTF-8', 'LC_ALL': 'C.UTF-8'},
                   preexec=preexec)


class Door(Program):
    """A dvgame process in game directory `cwd` with a caller and a sysop
    (the dvgame of `bin_dir` when given, else the build's)."""

    def __init__(self, args, cwd, env=None, fast=False, ansi_terminal=False, bin_dir=None,
                 speed=None, start=None, preexec=None, user=None, groups=(), caller=None,
                 pass_fds=()):
        """`fast` runs the door's clock 50 times faster under faketime; `speed`
        picks another factor; `start` ('2024-05-01 10:05:00') sets the time of
        day the door's clock starts from instead of now. `preexec`, when given,
        runs in the child just before the program starts; with `user` (a user
        id) the program runs as that user, the caller's pty given to him, and
        a member of `groups` besides his own. `caller` is the caller's side
        when it is no pty of the harness's own (such as a socket handed over
        in `pass_fds`)."""
        # An ANSI caller's terminal answers the cursor-position query at once.
        self.ansi_terminal = ansi_terminal
        self.answered = 0
        own_line = caller is None
        self.caller = Side('caller', 'cp437') if own_line else caller
        environ = {'TERM': 'xterm'}
        if own_line:
            environ['DV_COM1'] = self.caller.path
        environ.update(env or {})
        cmd = program_command('dvgame', bin_dir) + list(args)
        if fast or speed or start:
            cmd, environ = fast_command(cmd, environ, start, speed or 50)
        if user is not None and own_line:
            os.chown(self.caller.path, user, -1)
        super().__init__(cmd, cwd, environ, preexec=preexec, user=user, groups=groups,
                         terminal='sysop', pass_fds=pass_fds)
        self.sysop = self.terminal
        if own_line:
            # The door opens DV_COM1 itself.
            os.close(self.caller.slave)
            self.caller.slave = None

    def sides(self):
        return [self.caller, self.sysop]

    def answer_position_queries(self):
        if not self.ansi_terminal or self.caller.master is None:
            return
        while self.caller.raw.count(b'\x1b[6n') > self.answered:
            self.answered += 1
            cursor = self.caller.screen.cursor
            write_all(self.caller.master, b'\x1b[%d;%dR' % (cursor.y + 1, cursor.x + 1))

    def expect(self, *texts, deadline=DEADLINE):
        """Waits for `texts` in this order in the caller's bytes after the
        caller's mark, moving the mark past each; a tuple stands for
        alternatives, of which the first to come counts. Returns the last
        text found (None for no texts)."""
        found = [None]
        for text in texts:
            options = text if isinstance(text, tuple) else (text,)
            wanted = [t.encode('cp437') for t in options]
            found = []

            def seen():
                found[:] = [self.caller.next_text(*wanted)]
                return found[0] is not None

            self.wait_for(seen, repr(text) if len(options) == 1 else 'one of %r' % (options,),
                          deadline)
        return found[0][0].decode('cp437') if found[0] else None

    def sysop_key(self, name):
        """The sysop presses a key of KEYS ('f8', 'up', 'alt-x', ...)."""
        self.press(KEYS[name].encode('ascii'))

    def door_pid(self):
        """The door's process: under faketime, the wrapper's child."""
        return self.program_pid()

    def send(self, data):
        """The caller types `data` (bytes or text)."""
        if isinstance(data, str):
            data = data.encode('cp437')
        write_all(self.caller.master, data)

    def press(self, data):
        """The sysop types `data` (terminal bytes: b'\\x1b[19~' is F8)."""
        write_all(self.sysop.master, data)

    def hang_up(self):
        """The caller drops the line."""
        os.close(self.caller.master)
        self.caller.master = None


class GameDir:
    """A temporary game directory, removed afterwards."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix='dv-e2e-')

    def put(self, name, data):
        if isinstance(data, str):
            data = data.encode('cp437')
        full = os.path.join(self.path, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'wb') as f:
            f.write(data)
        return full

    def get(self, name):
        with open(os.path.join(self.path, name), 'rb') as f:
            return f.read()

    def has(self, name):
        return os.path.exists(os.path.join(self.path, name))

    def files(self):
        return sorted(os.listdir(self.path))

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def door_sys(port='COM1:', name='JOHN DOE', minutes=60, mode='GR', lines=None):
    """A DOOR.SYS of the short form (32 lines); `lines` maps line numbers
    (1-based) to other values."""
    fields = [port, '19200', '8', '1', '38400', 'Y', 'N', 'Y', 'N', name, 'Springfield, IL',
              '217-555-1212', '217-555-3434', 'SECRET', '110', '42', '01/15/93',
              str(minutes * 60), str(minutes), mode, '24', 'N', '1,2,3', '1', '12/31/99',
              '17', 'Z', '12', '34', '560', '2048', '07/04/70']
    for number, value in (lines or {}).items():
        fields[number - 1] = value
    return ''.join(f + '\r\n' for f in fields)


def initialise(path, bin_dir=None, documents=DATA, preexec=None):
    """Initialises a game in directory `path` as a sysop does on dvconfig's
    first run (Enter once DV.CFG is made, 5, Y, Enter, Q), and puts the
    game's documents from `documents` beside it (none when None)."""
    subprocess.run(program_command('dvconfig', bin_dir), cwd=path, input=b'\n5\nY\n\nQ\n',
                   stdout=subprocess.DEVNULL, timeout=30, check=True, preexec_fn=preexec)
    for name in ('HEAVENS.DOC', 'PLAYER.DOC') if documents else ():
        shutil.copy(os.path.join(documents, name), path)


def new_game(drop_file_text=None):
    """A GameDir holding a freshly initialised game, a DV.CFG naming the
    DOOR.SYS beside it, and that DOOR.SYS (door_sys() unless given)."""
    game = GameDir()
    source = os.path.join(FIXTURES, 'newgame')
    for name in os.listdir(source):
        shutil.copy(os.path.join(source, name), game.path)
    drop = game.put('DOOR.SYS', drop_file_text if drop_file_text is not None else door_sys())
    game.put('DV.CFG', '%s\r\nTest BBS\r\nSam\r\nSysop\r\n' % drop)
    return game


def crlf_lines(data):
    """The CR LF lines of a drop file."""
    text = data.decode('cp437')
    if text.endswith('\r\n'):
        text = text[:-2]
    return text.split('\r\n')
