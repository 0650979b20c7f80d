"""What the fault tests share: a game directory with one returning god, the
scripted sessions played in it, the faults put on a running program (a full
disk, a read-only game directory) and the checks that every game file is
whole afterwards.

A full disk is the file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored) set on
the running program; a read-only game directory is every directory and file
of the game made unwritable. Permissions do not bind root, so when the tests
run as root the programs run as an unprivileged user instead.
"""
import functools
import os
import re
import resource
import shutil
import signal
import subprocess
import unittest

from harness import FIXTURES, Door, GameDir, crlf_lines, faketime_env

SEED = '20'
MENU = 'What do you wish to do? '
NOBODY = 65534  # the user the programs run as when the tests run as root

IMMORTAL = (b'The Immortal\r\nABC XYZ\r\n 1000000\r\n 10\r\n 10\r\n 10\r\nNone\r\nNone\r\n'
            b'\r\nBlind Masses\r\n 100\r\n 100\r\n 100\r\n')
HERMES = (b'Hermes\r\nJOHN SMITH\r\n 1500\r\n 1\r\n 12\r\n 5\r\nNone\r\nNone\r\n\r\n'
          b'Runners\r\n 1\r\n 1\r\n 1\r\n')
LETTER = b'The Immortal\r\nHermes\r\nWelcome, little one\r\n\r\n\r\n\r\n\r\n'
# The top-ten list of a fresh game and two bulletins of an earlier day, so
# that each rewrite has an old file to keep.
OLD_LIST = b'DV.BLT\r\n' + b' 0 ,NO NAME\r\n' * 10
OLD_PLAIN = b'An older plain bulletin\r\n'
OLD_COLOUR = b'\x1b[1;37;40mAn older colour bulletin\r\n'

# Names of the game's own files (the drop file lives in node1/).
DROP_FILE = 'node1/DOOR.SYS'
TIMED = ('DV.BLT', 'DVG.BLT', DROP_FILE)  # files that carry the time of day
LOCK_FILE = 'DV.LCK'  # made empty by the first program that locks the game

# A returning god's whole session: a letter read and deleted at the letter
# check (its rewrite), time let pass, a letter sent (an append), the quit (the
# player file), the top-ten list (the bulletins) and the exit (the drop file).
# Each step: the texts that come, in order, and the keys then typed; `writes`
# names what the keys make the door rewrite.
RETURNING = [
    (('Press',), '\r', None),
    (('Delete this message (Y/n)? ',), '\r', None),
    (('Press',), '\r', None),
    (('End of your messages!', 'Press'), '\r', 'MESSAGES.DAT'),
    ((MENU,), 'p', None),
    (('years to pass', 'Done!', 'Press'), '\r', None),
    ((MENU,), 's', None),
    ((' 1:',), 'Thank you, Immortal\r', None),
    ((' 2:',), '\r', None),
    (('Who will you send it to (ENTER to abort)? ',), 'the immortal\r', 'MESSAGES.DAT'),
    (('Message Sent!', 'Press'), '\r', None),
    ((MENU,), 'q', None),
    (('Do you really wish to return to the BBS (Y/n)? ',), 'y', 'USERS.DAT'),
    (('User database re-written.', 'Press'), '\r', 'DV.BLT'),
    (('Would you like to see the Top Ten List? [Y/n] > ',), 'n', DROP_FILE),
    (('Thank you for using',), None, None),
]


def running_as_root():
    return os.geteuid() == 0


def ignore_file_size_signal():
    """In the child: a write past the file-size limit fails instead of
    killing the program."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


def the_user():
    """The user id the programs run as: the unprivileged user when the tests
    run as root, else none given (the tests' own)."""
    return NOBODY if running_as_root() else None


@functools.lru_cache(maxsize=None)
def permissions_bind():
    """Why a read-only directory cannot be shown here, or None when it can:
    as root the programs must be able to run as the unprivileged user."""
    if not running_as_root():
        return None
    try:
        subprocess.run(['/bin/true'], preexec_fn=unprivileged, check=True, timeout=10)
    except (OSError, subprocess.SubprocessError) as e:
        return 'running as root and cannot switch to an unprivileged user: %s' % e
    return None


def unprivileged():
    """In a child: ignores SIGXFSZ and, as root, becomes the unprivileged
    user so that permissions bind."""
    ignore_file_size_signal()
    if running_as_root():
        os.setgroups([])
        os.setgid(NOBODY)
        os.setuid(NOBODY)


def hand_over(path):
    """As root, gives `path` and everything in it to the unprivileged user."""
    if not running_as_root():
        return
    os.chown(path, NOBODY, NOBODY)
    for top, dirs, files in os.walk(path):
        for name in dirs + files:
            os.chown(os.path.join(top, name), NOBODY, NOBODY)


def new_game(users=IMMORTAL + HERMES, messages=None, player='JOHN SMITH'):
    """A game directory: the first files of a new game, the gods `users`, the
    letters `messages` (the new game's and a letter to Hermes by default),
    old bulletins, and node1's DOOR.SYS for `player` named by DV.CFG."""
    game = GameDir()
    newgame = os.path.join(FIXTURES, 'newgame')
    for name in os.listdir(newgame):
        shutil.copy(os.path.join(newgame, name), game.path)
    game.put('USERS.DAT', users)
    if messages is None:
        with open(os.path.join(newgame, 'MESSAGES.DAT'), 'rb') as f:
            messages = f.read() + LETTER
    game.put('MESSAGES.DAT', messages)
    game.put('DV.BUL', OLD_LIST)
    game.put('DV.BLT', OLD_PLAIN)
    game.put('DVG.BLT', OLD_COLOUR)
    with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
        lines = crlf_lines(f.read())
    lines[0] = 'COM1:'
    lines[9] = player
    game.put(DROP_FILE, '\r\n'.join(lines) + '\r\n')
    # Named relative to the game directory, so that every game made here is
    # the same byte for byte.
    game.put('DV.CFG', '\r\n'.join((DROP_FILE, 'Night Owl', 'Joe', 'Sysop')) + '\r\n')
    return game


def snapshot(game):
    """Every file of the game directory and its subdirectories but the lock
    file: relative path -> bytes."""
    files = {}
    for top, _, names in os.walk(game.path):
        for name in names:
            full = os.path.join(top, name)
            if os.path.relpath(full, game.path) == LOCK_FILE:
                continue
            try:
                with open(full, 'rb') as f:
                    files[os.path.relpath(full, game.path)] = f.read()
            except FileNotFoundError:  # a temporary file renamed meanwhile
                pass
    return files


def stray_files(game):
    """Files the programs left that are no game file: temporary files, whose
    names are hidden ones."""
    return sorted(os.path.relpath(os.path.join(top, name), game.path)
                  for top, _, names in os.walk(game.path) for name in names
                  if name.startswith('.'))


def without_time(name, data):
    """`data` with every digit of a file that carries the time of day made 0:
    the same length, the same lines."""
    return re.sub(rb'[0-9]', b'0', data) if name in TIMED else data


def fast_clock():
    """The environment that runs a program's clock 50 times faster with the
    program the tests' own child (see harness.faketime_env)."""
    clock = faketime_env()
    if not clock:
        raise unittest.SkipTest('the faketime library is not installed')
    return clock


class Session:
    """One dvgame session in `game` for the caller of node1, its pauses run
    fast, with a mark in the caller's bytes up to which everything has been
    expected already."""

    def __init__(self, game, user=None):
        self.game = game
        # A caller without ANSI: an answer to the door's query that came after
        # the door stopped waiting for it would be read as typed keys.
        self.door = Door(['DV.CFG'], game.path, env=dict(fast_clock(), DV_SEED=SEED),
                         preexec=ignore_file_size_signal, user=user)

    def pid(self):
        """The dvgame process, None once it has ended. It is the tests' child
        and not reaped before the end is seen, so the id is never another
        process's."""
        return self.door.proc.pid if self.door.proc.poll() is None else None

    def expect(self, *texts):
        """Waits for `texts` in this order after the mark."""
        self.door.expect(*texts)

    def step(self, step):
        texts, keys, _ = step
        self.expect(*texts)
        if keys is not None:
            self.door.send(keys)

    def play(self, steps):
        for s in steps:
            self.step(s)

    def close(self):
        self.door.close()


class DiskFull:
    """The disk fills: no file of the program may grow past `limit(game)`
    bytes (by default 100: a new file gets 100 bytes)."""

    def __init__(self, limit=lambda game: 100):
        self.limit = limit
        self.pid = None

    def user(self):
        """Whom the program runs as: the tests' own user, who may set its
        limits."""
        return None

    def put(self, session, game):
        self.pid = session.pid()
        _, hard = resource.prlimit(self.pid, resource.RLIMIT_FSIZE)
        resource.prlimit(self.pid, resource.RLIMIT_FSIZE, (self.limit(game), hard))

    def lift(self, game):
        try:
            _, hard = resource.prlimit(self.pid, resource.RLIMIT_FSIZE)
            resource.prlimit(self.pid, resource.RLIMIT_FSIZE, (hard, hard))
        except ProcessLookupError:  # the program has ended
            pass


class ReadOnly:
    """The game directory becomes read-only: no file in it can be created,
    replaced or written."""

    def put(self, session, game):
        self._chmod(game, lambda mode: mode & ~0o222)

    def lift(self, game):
        self._chmod(game, lambda mode: mode | 0o200)

    def user(self):
        """Whom the program runs as: a user whom permissions bind."""
        return the_user()

    @staticmethod
    def _chmod(game, change):
        for top, dirs, files in os.walk(game.path):
            for name in [top] + [os.path.join(top, n) for n in files]:
                os.chmod(name, change(os.stat(name).st_mode))
