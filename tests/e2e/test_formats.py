"""A session started from each of the ten drop-file formats, on real ptys.

Each board leaves its files in its own directories under lower-case names,
and DV.CFG names the drop file in lower case too, so every lookup has to
ignore letter case. The caller is on COM1, the harness's DV_COM1. The door
must show the caller on the sysop's status line; after a quit the board must
find its files as the format's writer leaves them: the time fields written
anew, every other byte as the board wrote it.

The door's clock starts at 10:05 and runs 50 times fast. Each session idles
at a prompt until the door's clock is past 10:06 and the status line shows
it, so the minutes left the door writes back are fewer than those it was
given.
"""
import collections
import datetime
import os
import shutil
import struct
import time
import unittest

from harness import FIXTURES, Door, GameDir, crlf_lines, initialise

DROPFILES = os.path.join(FIXTURES, 'dropfiles')
START = 10 * 60 + 5  # the minute of the day the door starts at
PLAY_PROMPT = 'Do you still want to play (Y/n)?'


def fixture(name):
    with open(os.path.join(DROPFILES, name), 'rb') as f:
        return f.read()


def text_file(lines):
    return ''.join(line + '\r\n' for line in lines).encode('cp437')


def with_lines(data, changes, t=None):
    """`data`, a CR LF text, with lines (1-based) replaced; a callable value
    is given the session's times."""
    lines = crlf_lines(data)
    for number, value in changes.items():
        lines[number - 1] = value(t) if callable(value) else value
    return text_file(lines)


def padded(text, size):
    return text.encode('cp437').ljust(size, b' ')[:size]


def at_minute(minute):
    return '%02d:%02d' % divmod(minute % 1440, 60)


# The times the door last showed on the sysop's status line, which are the
# ones its writers put back: minutes left and used, and the time of day.
Times = collections.namedtuple('Times', 'left used now')


def left(t):
    return str(t.left)


def used(t):
    return str(t.used)


# The PCBoard node: PCBOARD.SYS (the caller on port 1, node 3), the USERS.SYS
# beside it, PCBOARD.DAT naming the users file and the caller log in upper
# case as a DOS board spells them, the users file (the caller is record 2, his
# city stored with leading blanks, which the writer puts back left-aligned) and
# node 3's caller log from an earlier call.
OLD_CALL = padded('01-14-93 (22:10) (3) MARY JONES Off Normally', 62) + b'\r\n'
CALLER_RECORD = 400


def pcboard_files(root, users_sys):
    pcbsys = bytearray(fixture('PCBOARD.SYS'))
    pcbsys[125:126] = b'1'
    users = bytearray(fixture('USERS'))
    users[CALLER_RECORD + 25:CALLER_RECORD + 49] = padded('  SPRINGFIELD, IL', 24)
    dat = ['PCBOARD.DAT line %d' % n for n in range(1, 91)]
    dat[28] = os.path.join(root, 'pcb', 'USERS').upper()
    dat[29] = os.path.join(root, 'pcb', 'CALLER').upper()
    files = {'node3/pcboard.sys': bytes(pcbsys), 'node3/pcboard.dat': text_file(dat),
             'pcb/users': bytes(users), 'pcb/caller3': OLD_CALL}
    if users_sys:
        files['node3/users.sys'] = fixture('USERS.SYS')
    return files


def pcbsys_after(data, t):
    """PCBOARD.SYS after a return to the board: the graphics byte "7" as "N",
    minutes used and left; the rest, extension bytes included, as read."""
    r = bytearray(data)
    r[11:12] = b'N'
    r[54:56] = struct.pack('<h', t.used)
    r[109:111] = struct.pack('<h', t.left)
    return bytes(r)


def users_after(data, t):
    """The users file: only the caller's record, his city left-aligned."""
    r = bytearray(data)
    r[CALLER_RECORD + 25:CALLER_RECORD + 49] = padded('SPRINGFIELD, IL', 24)
    return bytes(r)


def users_sys_after(data, t):
    """USERS.SYS: the updated flag and the time of the call's end, which is the
    minute last shown or, should the quit have crossed a minute, the next."""
    out = []
    for minute in (t.now, t.now + 1):
        r = bytearray(data)
        r[39] = 1
        r[134:140] = padded(at_minute(minute), 6)
        out.append(bytes(r))
    return out


def door_sys():
    return with_lines(fixture('DOOR.SYS'), {1: 'COM1:'})


def gtuser():
    return b'A JOHN SMITH 17 19200,9600 ANSI  01-10-93 60 45 SY 10:00\r\n'


# One session per format: the board's files by the game directory, the drop
# file DV.CFG names (with any further DV.CFG lines), what the sysop's status
# line starts with (node, rate, "E" for an error-correcting line, name), the
# minutes the caller was given, the minute he logged on to the board, and how
# each file changes (line changes for text files, a function of the bytes and
# the times for binary ones; files not named stay as they were).
Format = collections.namedtuple('Format', 'name files drop cfg status limit logon changes')

FORMATS = [
    Format('PCBOARD.SYS', lambda root: pcboard_files(root, False), 'node3/pcboard.sys', [],
           '3 (9600E) JOHN SMITH', 50, 9 * 60 + 5,
           {'node3/pcboard.sys': pcbsys_after, 'pcb/users': users_after}),
    Format('USERS.SYS', lambda root: pcboard_files(root, True), 'node3/users.sys', [],
           '3 (9600E) JOHN SMITH', 50, 9 * 60 + 5,
           {'node3/pcboard.sys': pcbsys_after, 'pcb/users': users_after,
            'node3/users.sys': users_sys_after}),
    Format('DOOR.SYS', lambda root: {'node1/door.sys': door_sys()}, 'node1/door.sys', [],
           "3 (19200E) JOHN O'BRIEN", 90, 8 * 60 + 45,
           {'node1/door.sys': {17: '01-15-93', 19: left}}),
    Format('CALLINFO.BBS',
           lambda root: {'wc/callinfo.bbs': with_lines(fixture('CALLINFO.BBS'), {29: 'COM1'})},
           'wc/callinfo.bbs', [], '3 (9600E) JOHN SMITH', 90, 9 * 60 + 5,
           {'wc/callinfo.bbs': {5: left, 9: used}}),
    Format('CHAIN.TXT',
           lambda root: {'wwiv/chain.txt': with_lines(fixture('CHAIN.TXT'), {21: '1'})},
           'wwiv/chain.txt', [], '1 (2400) JOHN SMITH', 29, 0, {}),
    Format('DORINFO2.DEF',
           lambda root: {'rbbs/dorinfo2.def': with_lines(fixture('DORINFO2.DEF'), {4: 'COM1'})},
           'rbbs/dorinfo2.def', [], '2 (9600) MARY-JANE DE LA CRUZ', 45, START,
           {'rbbs/dorinfo2.def': {1: 'The Heavens BBS', 11: ' 10',
                                  12: lambda t: ' %d' % t.left}}),
    Format('SFDOORS.DAT',
           lambda root: {'sf/sfdoors.dat': with_lines(fixture('SFDOORS.DAT'), {6: '1'})},
           'sf/sfdoors.dat', [], '3 (2400E) JOHN SMITH', 90, START,
           {'sf/sfdoors.dat': {7: left}}),
    Format('USERINFO.DAT',
           lambda root: {'wc3/door.sys': door_sys(), 'wc3/userinfo.dat': fixture('USERINFO.DAT')},
           'wc3/userinfo.dat', [], '3 (14400E) JOHN SMITH', 90, 9 * 60 + 5,
           {'wc3/userinfo.dat': {8: left}}),
    Format('GTUSER.BBS', lambda root: {'gt/gtuser.bbs': gtuser()}, 'gt/gtuser.bbs', ['1', '5'],
           '5 (9600) JOHN SMITH', 40, 10 * 60, {}),
    Format('TRIBBS.SYS',
           lambda root: {'tri/tribbs.sys': with_lines(fixture('TRIBBS.SYS'), {12: '1'})},
           'tri/tribbs.sys', [], '3 (9600) JOHN SMITH', 90, START,
           {'tri/tribbs.sys': {5: 'Y', 7: left, 14: '9600', 18: 'Sam Sysop'}}),
]


def status_times(sysop):
    """Minutes left and used and the time of day on the sysop's status area
    (found by its second row, which the door's last line end may have moved)."""
    rows = [r for r in range(1, 26) if 'HOME=Help' in sysop.row(r)]
    assert rows, 'no status line on the sysop screen\n' + sysop.numbered()
    second = rows[-1]
    hours, minutes = sysop.text_at(second, 75, 5).split(':')
    return Times(int(sysop.text_at(second, 70, 4)), int(sysop.text_at(second - 1, 70, 4)),
                 int(hours) * 60 + int(minutes)), sysop.row(second - 1)


def show_the_status_after(door, minute):
    """Toggles the sysop's help line with HOME until the status line is shown
    with a time of day from `minute` on. (A redraw of its own, due every half
    minute, may come between two presses and show the status line early.)"""
    sysop = door.sysop

    def help_shown():
        return 'F10=Chat' in sysop.row(25)

    def status_shown():
        return 'HOME=Help' in sysop.row(25)

    def shown():
        return status_shown() and sysop.text_at(25, 75, 5) >= at_minute(minute)

    for _ in range(4):
        if shown():
            return
        was_help = help_shown()
        door.sysop_key('home')
        door.wait_for(lambda: shown() or help_shown() != was_help,
                      'the sysop\'s HOME to toggle the help line')
    raise AssertionError('the status line never showed %s\n%s'
                         % (at_minute(minute), sysop.numbered()))


class DropFileFormatsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        """One freshly initialised game, copied for each session."""
        cls.template = GameDir()
        initialise(cls.template.path)

    @classmethod
    def tearDownClass(cls):
        cls.template.remove()

    def session(self, fmt):
        """Plays `fmt`'s session to a quit; the board's files before and after,
        and the times the door showed last."""
        game = GameDir()
        self.addCleanup(game.remove)
        shutil.rmtree(game.path)
        shutil.copytree(self.template.path, game.path)
        before = fmt.files(game.path)
        for name, data in before.items():
            game.put(name, data)
        config = [os.path.join(game.path, fmt.drop), 'Night Owl', 'Joe', 'Sysop'] + fmt.cfg
        game.put('DV.CFG', text_file(config))

        start = datetime.date.today().isoformat() + ' ' + at_minute(START) + ':00'
        door = Door(['DV.CFG'], game.path, ansi_terminal=True, start=start)
        self.addCleanup(door.close)
        caller, sysop = door.caller, door.sysop
        door.wait_text(caller, 'Press')
        door.send('\r')
        door.wait_text(caller, 'NEW PLAYER!!!')
        for prompt in ('game background (Y/n)? ', 'instructions (Y/n)? '):
            door.wait_text(caller, prompt)
            door.send('n')
        door.wait_text(caller, PLAY_PROMPT)
        # The status line redraws itself only in the second a half minute
        # turns, which a loaded machine can miss at 50 times speed: once the
        # door's clock is past 10:06 the sysop's HOME shows the help line,
        # and HOME again the status line, drawn at once.
        door.idle(max(0.0, door.started + (60 + 15) / 50 - time.monotonic()))
        show_the_status_after(door, START + 1)
        door.send('N')
        door.wait_text(caller, 'Would you like to see the Top Ten List? [Y/n] > ')
        door.send('n')
        door.wait_text(caller, 'Thank you for using Deivarra')
        self.assertEqual(door.wait_exit(), 0)
        self.assertFalse(game.has('LINTEL.ERR'))
        times, first_row = status_times(sysop)
        after = {name: game.get(name) for name in before}
        return before, after, times, first_row

    def test_each_format_reaches_the_game_and_is_written_back(self):
        for fmt in FORMATS:
            with self.subTest(fmt.name):
                before, after, t, first_row = self.session(fmt)
                self.assertTrue(first_row.startswith(fmt.status), first_row)
                # The minutes the door accounts: the limit less the minutes
                # since its start, and the minutes since the board's logon.
                self.assertLess(t.left, fmt.limit)
                self.assertEqual(t.left, fmt.limit - (t.now - START))
                self.assertEqual(t.used, (t.now - fmt.logon) % 1440)
                for name, data in before.items():
                    change = fmt.changes.get(name)
                    if change is None:
                        expected = data
                    elif callable(change):
                        expected = change(data, t)
                    else:
                        expected = with_lines(data, change, t)
                    if isinstance(expected, list):
                        self.assertIn(after[name], expected, name)
                    else:
                        self.assertEqual(after[name], expected, name)


if __name__ == '__main__':
    unittest.main()
