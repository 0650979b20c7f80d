"""The door as Mystic BBS starts a DOOR32 door (menu command D3).

The board writes door32.sys, lower case, into the node's temporary directory
temp<N> under its own directory, with comm type 2 and the caller's socket,
which the door inherits; the menu command's data is the command line, run by
/bin/sh, with "%H" for the socket and "%N" for the node. The board keeps the
caller's time itself and reads no drop file back.
"""
import os
import unittest

from boardkit import (DVGAME, SocketDoor, configure, connection, door32_sys,
                      hang_up_ends_the_door, newcomer_enrols_and_quits)
from harness import GameDir, initialise

NODE = 4


class MysticTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.addCleanup(self.game.remove)
        initialise(self.game.path)
        configure(self.game, os.path.join(self.game.path, 'mystic', 'temp%NODE%', 'door32.sys'))

    def d3(self):
        """The door started from the menu command D3 with the data
        "cd GAME && exec dvgame DV.CFG /H%H /N%N"."""
        board_end, client = connection()
        self.addCleanup(board_end.close)
        written = door32_sys(2, board_end.fileno(), 'Mystic BBS 1.12', NODE)
        self.game.put('mystic/temp%d/door32.sys' % NODE, written)
        command = 'cd %s && exec %s DV.CFG /H%d /N%d' % (self.game.path, DVGAME,
                                                         board_end.fileno(), NODE)
        door = SocketDoor(['/bin/sh', '-c', command], '/', board_end, client)
        door.cwd = self.game.path  # where the game's files are
        self.addCleanup(door.close)
        return door, written.encode()

    def test_d3_with_the_socket_and_node_on_the_command_line(self):
        door, written = self.d3()
        self.assertEqual(newcomer_enrols_and_quits(self, door, enter='\r\0'), 0)
        self.assertEqual(self.game.get('mystic/temp%d/door32.sys' % NODE), written)
        door, _ = self.d3()
        hang_up_ends_the_door(self, door)


if __name__ == '__main__':
    unittest.main()
