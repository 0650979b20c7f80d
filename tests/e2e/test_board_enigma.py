"""The door as ENiGMA½ starts a local door (its abracadabra module, io: stdio).

The board spawns the door on a pty of the caller's size (node-pty), the pty
its controlling terminal, standard input and output. It writes the drop file
into drop/node<N>/ under its own directory, DOOR.SYS with port COM0: or
door32.sys (lower case) with comm type 0 and handle 0, hands the node number
to the door through the argument "{node}", deletes the drop file once the
door has ended, and kills the door (SIGHUP) when the caller disconnects.
"""
import os
import unittest

from boardkit import (DVGAME, PtyDoor, configure, door32_sys, door_sys,
                      hang_up_ends_the_door, minutes_left, newcomer_enrols_and_quits)
from harness import GameDir, initialise

NODE = 5


class EnigmaTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.addCleanup(self.game.remove)
        initialise(self.game.path)

    def door(self, drop_file, text):
        """The door config {cmd: dvgame, args: ["DV.CFG", "/N", "{node}"]}
        on a caller whose terminal is 100 by 30."""
        configure(self.game, os.path.join(self.game.path, 'drop', 'node%NODE%', drop_file))
        self.game.put('drop/node%d/%s' % (NODE, drop_file), text)
        door = PtyDoor([DVGAME, 'DV.CFG', '/N', str(NODE)], self.game.path, rows=30, cols=100)
        self.addCleanup(door.close)
        return door

    def test_door_sys_com0_on_a_pty_of_the_callers_size(self):
        door = self.door('DOOR.SYS', door_sys('COM0:', NODE, minutes=256))
        self.assertEqual(newcomer_enrols_and_quits(self, door), 0)
        # What the door wrote back, read before the board deletes the file.
        written_back = self.game.get('drop/node%d/DOOR.SYS' % NODE)
        self.assertTrue(written_back.startswith(b'COM0:\r\n'))
        self.assertIn(minutes_left(written_back), range(240, 257))
        os.remove(os.path.join(self.game.path, 'drop', 'node%d' % NODE, 'DOOR.SYS'))

    def test_door32_0_0_and_a_disconnect(self):
        door = self.door('door32.sys', door32_sys(0, 0, 'ENiGMA 0.0.14', NODE, minutes=546))
        hang_up_ends_the_door(self, door, hang_up=door.kill_with_hangup)


if __name__ == '__main__':
    unittest.main()
