"""The installed programs, set up as the README tells a sysop to.

`cmake --install` puts the three programs, the documents, the guide and the
manual pages into a fresh prefix where Debian's policy puts a game's (the door
in games/, the sysop's tools in sbin/, the game's documents in
share/games/deivarra, the guide in share/doc/deivarra); the manual pages render without a warning; the installed
dvconfig initialises a game directory from piped answers, and the installed
dvgame plays there: a local session, and a caller on a socket as a board
starts a standard-input/output door.
"""
import gzip
import os
import select
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from harness import (BIN, DEADLINE, FIXTURES, Door, GameDir, crlf_lines, fast_command,
                     initialise)

SOURCE = os.path.join(os.path.dirname(__file__), '../..')
DOCUMENTS = ('HEAVENS.DOC', 'PLAYER.DOC')


class InstallTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix='dv-prefix-')
        build = os.path.dirname(os.path.abspath(BIN))
        subprocess.run([shutil.which('cmake') or 'cmake', '--install', build, '--prefix',
                        cls.prefix], stdout=subprocess.DEVNULL, check=True, timeout=60)
        cls.games = os.path.join(cls.prefix, 'games')
        cls.sbin = os.path.join(cls.prefix, 'sbin')
        cls.share = os.path.join(cls.prefix, 'share', 'games', 'deivarra')
        cls.doc = os.path.join(cls.prefix, 'share', 'doc', 'deivarra')
        cls.programs = {'dvgame': cls.games, 'dvconfig': cls.sbin, 'dvleague': cls.sbin}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def setUp(self):
        self.game = GameDir()
        self.door = None
        initialise(self.game.path, bin_dir=self.sbin, documents=self.share)

    def tearDown(self):
        if self.door:
            self.door.close()
        self.game.remove()

    def test_the_prefix_holds_the_programs_and_documents(self):
        for program, where in self.programs.items():
            self.assertTrue(os.access(os.path.join(where, program), os.X_OK), program)
        for name, source, installed in [
                (n, os.path.join(SOURCE, 'data', n), os.path.join(self.share, n))
                for n in DOCUMENTS] + [
                (n, os.path.join(SOURCE, n), os.path.join(self.doc, n))
                for n in ('README.md', 'docs/league.md', 'docs/boards.md')]:
            with open(source, 'rb') as a, open(installed, 'rb') as b:
                self.assertEqual(a.read(), b.read(), name)
        files = self.game.files()
        for name in ['DV.CFG', 'USERS.DAT', 'MIRACLE.DAT', 'MESSAGES.DAT'] + [
                'MIRACLE.%d' % n for n in range(1, 26)]:
            self.assertIn(name, files)

    def test_the_manual_pages_install_and_render(self):
        for program, section, name_line in (
                ('dvgame', '6', 'dvgame - the Deivarra door'),
                ('dvconfig', '8', 'dvconfig - the sysop\'s utility'),
                ('dvleague', '8', 'dvleague - links a board')):
            with self.subTest(program=program):
                page = os.path.join(self.prefix, 'share', 'man', 'man' + section,
                                    program + '.' + section + '.gz')
                shown = subprocess.run(['man', '-l', page], stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, timeout=60,
                                       env=dict(os.environ, MANWIDTH='80', LC_ALL='C.UTF-8'))
                self.assertEqual((shown.returncode, shown.stderr), (0, b''))
                text = shown.stdout.decode()
                self.assertIn(name_line, text)
                for heading in ('SYNOPSIS', 'ENVIRONMENT', 'FILES', 'EXIT STATUS'):
                    self.assertIn('\n' + heading + '\n', text)
                # groff with every warning on has nothing to say about it.
                with gzip.open(page) as f:
                    source = f.read()
                checked = subprocess.run(['groff', '-man', '-Tutf8', '-ww', '-z'], input=source,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         timeout=60)
                self.assertEqual((checked.returncode, checked.stderr), (0, b''))

    def test_the_installed_usage_names_the_installed_guide(self):
        for program, where in self.programs.items():
            usage = subprocess.run([os.path.join(where, program), '--help'],
                                   stdout=subprocess.PIPE, check=True, timeout=30).stdout
            self.assertIn(('  %s\n' % os.path.join(self.doc, 'README.md')).encode(), usage)

    def test_a_local_session_reaches_the_title(self):
        self.door = door = Door(['LOCAL'], self.game.path, fast=True, bin_dir=self.games)
        door.wait_text(door.sysop, 'Press')
        self.assertIn('DEIVARRA', door.sysop.text())
        door.press(b'\x1b[19~')  # F8: the sysop ends the session
        door.wait_text(door.sysop, 'Returning you to DOS')
        self.assertEqual(door.wait_exit(), 0)

    def test_a_caller_on_a_socket_through_the_node_wrapper(self):
        # The board writes node 2's drop file in lower case; DV.CFG names it
        # through the node token, which the wrapper script sets.
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            lines = crlf_lines(f.read())
        lines[0] = 'COM1:'
        lines[9] = 'JOHN SMITH'
        bbs = os.path.join(self.game.path, 'bbs')
        self.game.put('bbs/node2/door.sys', '\r\n'.join(lines) + '\r\n')
        self.game.put('DV.CFG', '%s/node%%PCBNODE%%/DOOR.SYS\r\nNight Owl\r\nJoe\r\nSysop\r\n'
                      % bbs)
        wrapper = self.game.put('door.sh', '#!/bin/sh\ncd "%s" || exit 1\n'
                                'PCBNODE="$1" exec "%s/dvgame" DV.CFG /FD\n'
                                % (self.game.path, self.games))
        os.chmod(wrapper, 0o755)
        users = self.game.get('USERS.DAT')

        board, door_end = socket.socketpair()
        cmd, env = fast_command([wrapper, '2'])
        proc = subprocess.Popen(cmd, cwd='/', env=env, stdin=door_end, stdout=door_end,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        door_end.close()
        try:
            seen = self.read_until(board, b'to Continue')
            self.assertIn(b'Please wait while data files are loaded', seen)
            board.close()  # the caller hangs up
            self.assertEqual(proc.wait(timeout=DEADLINE), 0)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        written = crlf_lines(self.game.get('bbs/node2/door.sys'))
        self.assertEqual(written[9], 'JOHN SMITH')
        self.assertEqual(written[16], '01-15-93')  # rewritten in the door's own form
        self.assertEqual(self.game.get('USERS.DAT'), users)
        self.assertFalse(self.game.has('LINTEL.ERR'))

    @staticmethod
    def read_until(sock, text):
        """What the door sends on `sock` until `text`; answers its ANSI query."""
        seen = b''
        end = time.monotonic() + DEADLINE
        while text not in seen:
            if time.monotonic() > end:
                raise AssertionError('timed out waiting for %r; got %r' % (text, seen[-300:]))
            ready, _, _ = select.select([sock], [], [], 0.1)
            if not ready:
                continue
            data = sock.recv(65536)
            if not data:
                raise AssertionError('the door closed the line; got %r' % seen[-300:])
            if b'\x1b[6n' in data:
                sock.sendall(b'\x1b[1;1R')
            seen += data
        return seen


if __name__ == '__main__':
    unittest.main()
