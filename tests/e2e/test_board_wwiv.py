"""The door as WWIV 5 starts a chain on Linux.

Every chain's command line is run through /bin/bash -c, with WWIV_INSTANCE
(the node) in its environment and the drop files, lower case and with LF line
ends, in the instance's temporary directory. A "stdio" chain runs on a pty
of 80 by 25 columns that is its controlling terminal, standard input and
output; DOOR.SYS names port COM0 there. A socket chain inherits the caller's
socket, "%H" on the command line, and door32.sys says comm type 2 with it.
"""
import os
import unittest

from boardkit import (DVGAME, PtyDoor, SocketDoor, configure, connection, door32_sys, door_sys,
                      hang_up_ends_the_door, minutes_left, newcomer_enrols_and_quits)
from harness import GameDir, initialise

INSTANCE = 3
TEMP = 'wwiv/e/%d/temp' % INSTANCE


class WwivTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.addCleanup(self.game.remove)
        initialise(self.game.path)
        self.env = {'WWIV_INSTANCE': str(INSTANCE), 'BBS': 'WWIV'}

    def configure(self, drop_file):
        configure(self.game, os.path.join(self.game.path, 'wwiv', 'e', '%WWIV_INSTANCE%',
                                          'temp', drop_file))

    def stdio_chain(self):
        self.configure('door.sys')
        self.game.put(TEMP + '/door.sys', door_sys('COM0', INSTANCE, minutes=45, eol='\n'))
        door = PtyDoor(['/bin/bash', '-c', 'cd %s && %s DV.CFG' % (self.game.path, DVGAME)],
                       '/', env=self.env, rows=25, cols=80)
        door.cwd = self.game.path  # where the game's files are
        self.addCleanup(door.close)
        return door

    def socket_chain(self):
        self.configure('door32.sys')
        board_end, client = connection()
        self.addCleanup(board_end.close)
        self.game.put(TEMP + '/door32.sys',
                      door32_sys(2, board_end.fileno(), 'WWIV 5.9', INSTANCE, eol='\n'))
        command = 'cd %s && %s DV.CFG /H %d' % (self.game.path, DVGAME, board_end.fileno())
        door = SocketDoor(['/bin/bash', '-c', command], '/', board_end, client, env=self.env)
        door.cwd = self.game.path  # where the game's files are
        self.addCleanup(door.close)
        return door

    def test_stdio_chain_on_a_pty(self):
        self.assertEqual(newcomer_enrols_and_quits(self, self.stdio_chain()), 0)
        written_back = self.game.get(TEMP + '/door.sys')
        self.assertTrue(written_back.startswith(b'COM0\r\n'))  # the port text as read
        self.assertIn(minutes_left(written_back), range(30, 46))
        hang_up_ends_the_door(self, self.stdio_chain())

    def test_socket_chain(self):
        self.assertEqual(newcomer_enrols_and_quits(self, self.socket_chain(), enter='\r\0'), 0)
        hang_up_ends_the_door(self, self.socket_chain())


if __name__ == '__main__':
    unittest.main()
