"""The door as Talisman starts a door (menu command RUNDOOR).

The menu item's data names the sysop's script, which the board runs with the
node number as $1 and the caller's socket as $2, the socket inherited, after
writing door32.sys (comm type 2 and the socket) into temp/<node>/ under its
own directory.
"""
import os
import unittest

from boardkit import (DVGAME, SocketDoor, configure, connection, door32_sys,
                      hang_up_ends_the_door, newcomer_enrols_and_quits)
from harness import GameDir, initialise

NODE = 7
SCRIPT = '#!/bin/sh\n# Deivarra for Talisman: $1 is the node, $2 the socket.\ncd %s\nexec %s DV.CFG /N "$1"\n'


class TalismanTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.addCleanup(self.game.remove)
        initialise(self.game.path)
        configure(self.game, os.path.join(self.game.path, 'talisman', 'temp', '%NODE%',
                                          'door32.sys'))
        script = self.game.put('deivarra.sh', SCRIPT % (self.game.path, DVGAME))
        os.chmod(script, 0o755)
        self.script = script

    def rundoor(self):
        board_end, client = connection()
        self.addCleanup(board_end.close)
        written = door32_sys(2, board_end.fileno(), 'Talisman 0.52', NODE)
        self.game.put('talisman/temp/%d/door32.sys' % NODE, written)
        command = '%s %d %d' % (self.script, NODE, board_end.fileno())
        door = SocketDoor(['/bin/sh', '-c', command], '/', board_end, client)
        door.cwd = self.game.path  # where the game's files are
        self.addCleanup(door.close)
        return door, written.encode()

    def test_rundoor_with_the_node_as_the_first_argument(self):
        door, written = self.rundoor()
        self.assertEqual(newcomer_enrols_and_quits(self, door, enter='\r\0'), 0)
        self.assertEqual(self.game.get('talisman/temp/%d/door32.sys' % NODE), written)
        door, _ = self.rundoor()
        hang_up_ends_the_door(self, door)


if __name__ == '__main__':
    unittest.main()
