"""What the board-launch tests share: the two ways a Linux board starts a
native door, a newcomer's whole call, and the checks every launch must pass.

A board runs a native door either on a pty of its own (forkpty): the pty is
the door's controlling terminal and its standard input, output and error, and
the board copies the caller's bytes between the pty and his connection; or on
the caller's connection itself, the socket inherited by the door, while the
board runs as a service without a terminal and keeps the door's standard
error in its log. The tests play the board: PtyDoor and SocketDoor are the two
launches, the caller's side is the pty's master or a telnet client.
"""
import fcntl
import os
import signal
import socket
import subprocess
import tempfile
import termios
import time
import tty

from harness import BIN, DEADLINE, Program, Side, fast_command, write_all
from harness import door_sys as harness_door_sys
from test_modern_lines import CLIENT_HELLO, TelnetCaller

DVGAME = os.path.join(BIN, 'dvgame')
PROMPT = 'What do you wish to do?'
F5, F8 = b'\x1b[15~', b'\x1b[19~'  # what a caller's terminal sends for the keys
# Texts of the sysop's status rows and help line, which never reach a caller.
STATUS_TEXTS = (b'HOME=Help', b'Times On=', b'F5=Shell', b'Sec(')


class PtyDoor(Program):
    """`argv` started as a board forks a native door on a pty: the pty of
    `rows` by `cols` is its controlling terminal, standard input, output and
    error, and the caller's terminal (CP437, answering the cursor-position
    query). The line discipline stays cooked, as a new pty comes, unless
    `raw` (a program the board marks binary). The clock runs fast."""

    def __init__(self, argv, cwd, env=None, rows=25, cols=80, raw=False):
        self.cwd = cwd
        self.caller = self.terminal = Side('caller', 'cp437', rows, cols)
        self.answered = 0
        if raw:
            tty.setraw(self.caller.slave)
        environ = {'TERM': 'ansi'}
        environ.update(env or {})
        cmd, environ = fast_command(argv, environ)
        environ = {k: v for k, v in environ.items() if v is not None}  # None: unset
        slave = self.caller.slave

        def controlling_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.started = time.monotonic()
        self.proc = subprocess.Popen(cmd, cwd=cwd, env=environ, stdin=slave, stdout=slave,
                                     stderr=slave, start_new_session=True,
                                     preexec_fn=controlling_terminal)
        os.close(slave)
        self.caller.slave = None

    def sides(self):
        return [self.caller]

    def answer_position_queries(self):
        while self.caller.master is not None and \
                self.caller.raw.count(b'\x1b[6n') > self.answered:
            self.answered += 1
            cursor = self.caller.screen.cursor
            write_all(self.caller.master, b'\x1b[%d;%dR' % (cursor.y + 1, cursor.x + 1))

    def send(self, data):
        write_all(self.caller.master, data.encode('cp437') if isinstance(data, str) else data)

    def hang_up(self):
        """The caller is gone: the board closes the pty's master, and the
        kernel hangs the door's terminal up (SIGHUP to its session)."""
        os.close(self.caller.master)
        self.caller.master = None

    def kill_with_hangup(self):
        """The caller is gone: the board signals the door (SIGHUP) and keeps
        the pty open until the door has ended."""
        os.kill(self.program_pid(), signal.SIGHUP)


class SocketDoor(Program):
    """`argv` started as a board running as a service starts a door on its
    caller's TCP connection (made by `connection`): no terminal, the board's
    end of the connection inherited, standard input from nowhere, standard output
    and error into the board's log. The caller is a telnet client whose
    terminal answers the cursor-position query."""

    def __init__(self, argv, cwd, board_end, client, env=None):
        self.cwd = cwd
        client.sendall(CLIENT_HELLO)
        self.caller = TelnetCaller(client, 'cp437')
        self.log = tempfile.TemporaryFile()
        cmd, environ = fast_command(argv, env)
        environ = {k: v for k, v in environ.items() if v is not None}  # None: unset
        self.started = time.monotonic()
        self.proc = subprocess.Popen(cmd, cwd=cwd, env=environ, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=self.log, start_new_session=True,
                                     pass_fds=(board_end.fileno(),))
        self.board_end = board_end

    def sides(self):
        return [self.caller]

    answered = 0

    def answer_position_queries(self):
        while self.caller.master is not None and \
                self.caller.raw.count(b'\x1b[6n') > self.answered:
            self.answered += 1
            cursor = self.caller.screen.cursor
            write_all(self.caller.master, b'\x1b[%d;%dR' % (cursor.y + 1, cursor.x + 1))

    def send(self, data):
        write_all(self.caller.master, data.encode('ascii') if isinstance(data, str) else data)

    def hang_up(self):
        """The caller's client closes the connection."""
        self.caller.close()

    def board_log(self):
        self.log.seek(0)
        return self.log.read()

    def close(self):
        super().close()
        self.log.close()


def connection():
    """A loopback TCP connection: (the board's end, the caller's client)."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname())
    board_end, _ = listener.accept()
    listener.close()
    return board_end, client


def newcomer_enrols_and_quits(test, door, enter='\r'):
    """A newcomer's whole call on `door`: the title, enrolment and the way
    back to the board. At the name prompt he presses F5 and types `id` and
    Enter, at the followers' prompt F8: keys of his, never the sysop's, so
    they are only text in his answers. Returns the door's exit code."""
    caller = door.caller
    door.wait_for(lambda: 'Done!' in caller.row(18) and 'Press' in caller.row(23),
                  'the title and its continue prompt')
    door.send(enter)
    for question, answer in (('NEW PLAYER!!!', 'n'),
                             ('Would you like to read the instructions (Y/n)? ', 'n'),
                             ('Do you still want to play (Y/n)?', enter),
                             ('What name shall you be known by (30 max)? ',
                              F5 + b'id' + enter.encode()),
                             ('Name of your Faithful Followers (30 max)? ',
                              F8 + b'Olympians' + enter.encode()),
                             ('Is this correct (Y/n)? ', enter)):
        door.wait_text(caller, question)
        door.send(answer)
    door.wait_text(caller, PROMPT)
    door.send('q')
    door.wait_text(caller, 'Do you really wish to return to the BBS (Y/n)? ')
    door.send('y')
    door.wait_text(caller, 'User database re-written.')
    door.send(enter)
    door.wait_text(caller, 'Would you like to see the Top Ten List? [Y/n] > ')
    door.send('n')
    door.wait_text(caller, 'Thank you for using Deivarra')
    code = door.wait_exit()
    assert_only_the_callers_session(test, door, game_dir=door.cwd)
    # His keys went into his answers as the text they are.
    test.assertIn(b'\r\n[15~id\r\n', _read(door.cwd, 'USERS.DAT'))
    test.assertIn(b'\r\n[19~Olympians\r\n', _read(door.cwd, 'USERS.DAT'))
    return code


def assert_only_the_callers_session(test, door, game_dir):
    """Nothing of the sysop's reached the caller: no shell, no status row,
    no diagnostic line, no error."""
    raw = door.caller.raw
    for text in (b'uid=', b'Sysop has exited to DOS', b'dvgame:') + STATUS_TEXTS:
        test.assertFalse(text in raw, '%r reached the caller:\n%s' % (text, door.caller.text()))
    test.assertFalse(os.path.exists(os.path.join(game_dir, 'LINTEL.ERR')))


def hang_up_ends_the_door(test, door, hang_up=None):
    """The caller hangs up at the title (`hang_up`, else the door's own
    way): the door ends within two seconds of real time (the clock runs
    fast), the game files untouched."""
    before = _read(door.cwd, 'USERS.DAT')
    door.wait_for(lambda: 'Press' in door.caller.row(23), 'the title')
    (hang_up or door.hang_up)()
    gone = time.monotonic()
    door.wait_for(lambda: door.proc.poll() is not None, 'the door to end', deadline=DEADLINE)
    test.assertLess(time.monotonic() - gone, 2.0)
    test.assertEqual(_read(door.cwd, 'USERS.DAT'), before)
    test.assertFalse(os.path.exists(os.path.join(door.cwd, 'LINTEL.ERR')))


def configure(game, line1):
    """DV.CFG in `game` with `line1` for the drop file."""
    game.put('DV.CFG', '%s\r\nNight Owl\r\nJoe\r\nSysop\r\n' % line1)


def door32_sys(comm_type, handle, bbs, node, minutes=57, eol='\r\n'):
    """A DOOR32.SYS as boards write it for the caller Mary Smith."""
    return eol.join([str(comm_type), str(handle), '115200', bbs, '42', 'Mary Smith',
                     'Starweaver', '100', str(minutes), '1', str(node)]) + eol


def door_sys(port, node, minutes=57, eol='\r\n'):
    """A DOOR.SYS (short form) as boards write it for Mary Smith."""
    text = harness_door_sys(port=port, name='Mary Smith', minutes=minutes,
                            lines={4: str(node)})
    return text.replace('\r\n', eol)


def minutes_left(door_sys_bytes):
    """DOOR.SYS line 19, the minutes the caller has left, as a number."""
    return int(door_sys_bytes.replace(b'\r\n', b'\n').split(b'\n')[18])


def _read(directory, name):
    with open(os.path.join(directory, name), 'rb') as f:
        return f.read()
