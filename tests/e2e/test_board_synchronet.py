"""The door as a Synchronet board starts a native external program.

"Standard" I/O: the board forks the program on a pty of its own (cooked,
unless the program is marked binary) that is its controlling terminal and its
standard input and output, writes DOOR32.SYS with comm type 0 and handle -1
and LF line ends into the node directory, and gives the program SBBSNODE (the
node directory, with its slash) and SBBSNNUM (the node number) in its
environment, PCBNODE not. "Socket" I/O: the caller's socket is inherited and
its number is "%H" on the command line, DOOR32.SYS says comm type 2 with it.
The board keeps the caller's time itself and reads no drop file back.
"""
import os
import unittest

from boardkit import (DVGAME, PtyDoor, SocketDoor, configure, connection, door32_sys,
                      hang_up_ends_the_door, newcomer_enrols_and_quits)
from harness import GameDir, initialise

NODE = 2


class SynchronetTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.addCleanup(self.game.remove)
        initialise(self.game.path)
        node_dir = os.path.join(self.game.path, 'sbbs', 'node%d' % NODE) + '/'
        sbbs = os.path.join(self.game.path, 'sbbs')
        self.env = {'SBBSNODE': node_dir, 'SBBSNNUM': str(NODE), 'SBBSCTRL': sbbs + '/ctrl/',
                    'SBBSDATA': sbbs + '/data/', 'SBBSEXEC': sbbs + '/exec/',
                    'PCBNODE': None}
        configure(self.game, '%SBBSNODE%DOOR32.SYS')

    def drop_file(self, comm_type, handle):
        text = door32_sys(comm_type, handle, 'Synchronet BBS 3.19', NODE, eol='\n')
        self.game.put('sbbs/node%d/DOOR32.SYS' % NODE, text)
        return text.encode()

    def test_standard_io_on_a_pty(self):
        written = self.drop_file(0, -1)
        door = PtyDoor([DVGAME, 'DV.CFG'], self.game.path, env=self.env)
        self.addCleanup(door.close)
        self.assertEqual(newcomer_enrols_and_quits(self, door), 0)
        self.assertEqual(self.game.get('sbbs/node%d/DOOR32.SYS' % NODE), written)
        for raw in (False, True):  # a program marked binary gets a raw pty
            with self.subTest(binary=raw):
                door = PtyDoor([DVGAME, 'DV.CFG'], self.game.path, env=self.env, raw=raw)
                self.addCleanup(door.close)
                hang_up_ends_the_door(self, door)

    def test_socket_io(self):
        for session in ('whole call', 'hang-up'):
            with self.subTest(session):
                board_end, client = connection()
                self.addCleanup(board_end.close)
                written = self.drop_file(2, board_end.fileno())
                door = SocketDoor([DVGAME, 'DV.CFG', '/H', str(board_end.fileno())],
                                  self.game.path, board_end, client, env=self.env)
                self.addCleanup(door.close)
                if session == 'hang-up':
                    hang_up_ends_the_door(self, door)
                    continue
                self.assertEqual(newcomer_enrols_and_quits(self, door, enter='\r\0'), 0)
                self.assertEqual(self.game.get('sbbs/node%d/DOOR32.SYS' % NODE), written)
                # The board's log has the one line that says nobody watches.
                self.assertEqual(door.board_log(), b'dvgame: the session runs without the '
                                 b"sysop's screen: the door has no terminal\n")


if __name__ == '__main__':
    unittest.main()
