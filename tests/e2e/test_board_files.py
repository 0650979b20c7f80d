"""The files a board owns and the files a group of Unix users shares, with the
door run as the unprivileged users a real board runs it as, and the lines a
sysop reads on the door's standard error.

- A DOOR.SYS the door may write, in a node directory it may not, is written
  back in place: the same file, its owner, group and mode.
- A game directory a group shares (umask 002): the game the sysop set up as
  one member is played by another, who sends a letter and saves his god; a
  USERS.DAT the sysop made 0660 stays 0660.
- A missing drop file gives a line naming the path looked for on standard
  error, and nothing where standard error is the caller's line or the
  sysop's screen.
"""
import os
import socket
import stat
import subprocess
import unittest

from faultkit import (DROP_FILE, MENU, NOBODY, RETURNING, Session, fast_clock, hand_over,
                      new_game, running_as_root, stray_files, the_user)
from harness import BIN, DEADLINE, Door, GameDir, Program, crlf_lines, door_sys, initialise

# The users of a board whose nodes run as different members of one group.
SHARED_GROUP = 64000
SYSOP = 64001
SECOND = 64002


def as_member(uid):
    """In a child: becomes `uid`, a member of the shared group, umask 002."""
    def become():
        os.setgroups([SHARED_GROUP])
        os.setgid(uid)
        os.setuid(uid)
        os.umask(0o002)
    return become


def umask_002():
    os.umask(0o002)


class BoardOwnedDropFileTest(unittest.TestCase):

    def test_a_drop_file_in_a_node_directory_the_door_may_not_write_is_written_back(self):
        game = new_game()
        self.addCleanup(game.remove)
        hand_over(game.path)
        node = os.path.join(game.path, os.path.dirname(DROP_FILE))
        drop = os.path.join(game.path, DROP_FILE)
        if running_as_root():
            # The board's own: the door's user may write the file through its
            # group, and nothing in the directory.
            os.chown(node, 0, 0)
            os.chmod(node, 0o755)
            os.chown(drop, 0, NOBODY)
            os.chmod(drop, 0o660)
        else:
            os.chmod(drop, 0o640)
            os.chmod(node, 0o555)
        self.addCleanup(os.chmod, node, 0o755)
        before = os.stat(drop)
        s = Session(game, user=the_user())
        self.addCleanup(s.close)
        s.play(RETURNING[:2])
        s.door.idle(2)  # a couple of the fast clock's minutes on the caller's clock
        s.play(RETURNING[2:])
        self.assertEqual(s.door.wait_exit(), 0)
        after = os.stat(drop)
        self.assertEqual((after.st_ino, after.st_uid, after.st_gid, after.st_mode),
                         (before.st_ino, before.st_uid, before.st_gid, before.st_mode))
        lines = crlf_lines(game.get(DROP_FILE))
        self.assertLess(int(lines[18]), 90)  # the minutes left, from the 90 given
        self.assertEqual(os.listdir(node), ['DOOR.SYS'])
        self.assertFalse(game.has('LINTEL.ERR'))


@unittest.skipUnless(running_as_root(), 'two Unix users of one group need root to be made')
class SharedGameDirectoryTest(unittest.TestCase):

    def test_a_second_member_of_the_group_sends_a_letter_and_saves_his_god(self):
        game = GameDir()
        self.addCleanup(game.remove)
        os.chown(game.path, SYSOP, SHARED_GROUP)
        os.chmod(game.path, 0o2775)  # new files take the group
        # The sysop sets the game up as his own user.
        initialise(game.path, documents=None, preexec=as_member(SYSOP))
        for name in ('USERS.DAT', 'MESSAGES.DAT', 'MIRACLE.DAT', 'DV.CFG'):
            st = os.stat(os.path.join(game.path, name))
            self.assertEqual((stat.S_IMODE(st.st_mode), st.st_uid, st.st_gid),
                             (0o664, SYSOP, SHARED_GROUP), name)
        os.chmod(os.path.join(game.path, 'USERS.DAT'), 0o660)  # players' names kept in
        letters = game.get('MESSAGES.DAT')
        # The second node's board and its drop file are the second user's.
        game.put('node2/DOOR.SYS', door_sys(name='JOHN SMITH'))
        os.chown(os.path.join(game.path, 'node2'), SECOND, SECOND)
        os.chown(os.path.join(game.path, 'node2', 'DOOR.SYS'), SECOND, SECOND)
        game.put('NODE2.CFG', 'node2/DOOR.SYS\r\nNight Owl\r\nJoe\r\nSysop\r\n')
        door = Door(['NODE2.CFG'], game.path, env=fast_clock(), user=SECOND,
                    groups=[SHARED_GROUP], preexec=umask_002)
        self.addCleanup(door.close)
        for texts, keys in [
                (('Press',), '\r'),
                (('NEW PLAYER!!!',), 'n'),
                (('Would you like to read the instructions (Y/n)? ',), 'n'),
                (('Do you still want to play (Y/n)?',), '\r'),
                (('What name shall you be known by (30 max)? ',), 'Hermes\r'),
                (('Name of your Faithful Followers (30 max)? ',), 'Runners\r'),
                (('Is this correct (Y/n)? ',), '\r'),
                ((MENU,), 's'),
                ((' 1:',), 'Greetings from node 2\r'),
                ((' 2:',), '\r'),
                (('Who will you send it to (ENTER to abort)? ',), 'the immortal\r'),
                (('Message Sent!', 'Press'), '\r'),
                ((MENU,), 'q'),
                (('Do you really wish to return to the BBS (Y/n)? ',), 'y'),
                (('User database re-written.', 'Press'), '\r'),
                (('Would you like to see the Top Ten List? [Y/n] > ',), 'n'),
                (('Thank you for using',), None)]:
            for text in texts:
                door.wait_text(door.caller, text)
            if keys:
                door.send(keys)
        self.assertEqual(door.wait_exit(), 0)
        self.assertFalse(game.has('LINTEL.ERR'))
        self.assertEqual(game.get('MESSAGES.DAT'),
                         letters + b'Hermes\r\nThe Immortal\r\nGreetings from node 2\r\n'
                         b'\r\n\r\n\r\n\r\n')
        self.assertIn(b'Hermes\r\nJOHN SMITH\r\n', game.get('USERS.DAT'))
        st = os.stat(os.path.join(game.path, 'USERS.DAT'))
        self.assertEqual((stat.S_IMODE(st.st_mode), st.st_gid), (0o660, SHARED_GROUP))
        for name in ('DV.BUL', 'DV.BLT', 'DVG.BLT'):  # made by the second user
            st = os.stat(os.path.join(game.path, name))
            self.assertEqual((stat.S_IMODE(st.st_mode), st.st_gid), (0o664, SHARED_GROUP), name)
        self.assertEqual(stray_files(game), [])


class DiagnosticLineTest(unittest.TestCase):

    def game_without_its_drop_file(self):
        game = GameDir()
        self.addCleanup(game.remove)
        path = os.path.join(game.path, 'Node1', 'door.sys')
        game.put('DV.CFG', '%s\r\nNight Owl\r\nJoe\r\nSysop\r\n' % path)
        return game, path  # named as the sysop wrote it

    def test_a_missing_drop_file_names_the_path_looked_for(self):
        game, looked_for = self.game_without_its_drop_file()
        # A board that keeps the door's standard error in its log, no terminal.
        proc = subprocess.run([os.path.join(BIN, 'dvgame'), 'DV.CFG'], cwd=game.path,
                              env=dict(os.environ, **fast_clock()), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              start_new_session=True, timeout=DEADLINE)
        self.assertEqual(proc.stderr, b'dvgame: error 53 (File not found) in section 30: %s: '
                         b'No such file or directory\n' % looked_for.encode())
        self.assertRegex(game.get('LINTEL.ERR'),
                         rb'^Lintel: ERROR #  53  in Line 30  ON \d\d-\d\d-\d{4} AT '
                         rb'\d\d:\d\d:\d\d\r\n$')

    def test_a_port_that_cannot_be_opened_names_its_device(self):
        game = new_game()
        self.addCleanup(game.remove)
        device = os.path.join(game.path, 'no-such-tty')
        proc = subprocess.run([os.path.join(BIN, 'dvgame'), 'DV.CFG'], cwd=game.path,
                              env=dict(os.environ, DV_COM1=device, **fast_clock()),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, start_new_session=True, timeout=DEADLINE)
        self.assertEqual(proc.stderr, b'dvgame: error 68 (Device unavailable) in section 0: %s: '
                         b'No such file or directory\n' % device.encode())
        self.assertRegex(game.get('LINTEL.ERR'), rb'^Lintel: ERROR #  68  in Line 0  ON ')

    def test_no_line_on_the_callers_line_or_the_sysops_screen(self):
        game, _ = self.game_without_its_drop_file()
        # "/FD": the caller's line is the standard input, output and error.
        line = Program([os.path.join(BIN, 'dvgame'), 'DV.CFG', '/FD'], game.path,
                       env=fast_clock(), ctty=False)
        self.addCleanup(line.close)
        line.wait_exit()
        self.assertNotIn(b'dvgame', line.terminal.raw)
        self.assertTrue(game.has('LINTEL.ERR'))
        # A board's socket as the standard input, output and error, no "/FD"
        # (a DOOR32.SYS line needs none).
        board, door_end = socket.socketpair()
        self.addCleanup(board.close)
        proc = subprocess.Popen([os.path.join(BIN, 'dvgame'), 'DV.CFG'], cwd=game.path,
                                env=dict(os.environ, **fast_clock()), stdin=door_end,
                                stdout=door_end, stderr=door_end, start_new_session=True)
        door_end.close()
        self.addCleanup(proc.kill)
        proc.wait(timeout=DEADLINE)
        board.setblocking(False)
        try:
            self.assertNotIn(b'dvgame', board.recv(65536))
        except BlockingIOError:  # nothing at all
            pass
        # The sysop's terminal is the door's standard error and its screen.
        os.remove(os.path.join(game.path, 'LINTEL.ERR'))
        door = Door(['DV.CFG'], game.path, fast=True)
        self.addCleanup(door.close)
        door.wait_exit()
        self.assertIn('File not found  Aborting.......', door.sysop.text())
        self.assertNotIn(b'dvgame', door.sysop.raw)
        self.assertTrue(game.has('LINTEL.ERR'))


if __name__ == '__main__':
    unittest.main()
