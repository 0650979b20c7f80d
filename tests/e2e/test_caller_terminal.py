"""A board that runs the door on a pty of its own, the caller on it: the pty
is the door's controlling terminal, standard input and output. Whatever the
drop file says of the line ("local" in each of the ways boards write it),
with "/FD" or without, the caller plays his whole session there, and the
pty is never the sysop's screen: no status row, no sysop key, no shell.
"""
import os
import unittest

from boardkit import DVGAME, PtyDoor, newcomer_enrols_and_quits
from harness import GameDir, crlf_lines, initialise, FIXTURES

DOOR32_TAIL = ['0', 'Night Owl', '42', 'Mary Smith', 'Starweaver', '100', '57', '1', '3']


def door_sys_com0():
    with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
        lines = crlf_lines(f.read())
    lines[0] = 'COM0:'
    return 'DOOR.SYS', '\r\n'.join(lines) + '\r\n'


class CallerTerminalTest(unittest.TestCase):

    def fresh_game(self):
        game = GameDir()
        self.addCleanup(game.remove)
        initialise(game.path)
        return game

    def test_a_local_drop_file_on_the_callers_own_terminal(self):
        drop_files = {
            'DOOR32 0/-1': ('DOOR32.SYS', '\n'.join(['0', '-1'] + DOOR32_TAIL) + '\n'),
            'DOOR32 0/0': ('door32.sys', '\r\n'.join(['0', '0'] + DOOR32_TAIL) + '\r\n'),
            'DOOR.SYS COM0:': door_sys_com0(),
        }
        for name, (file_name, text) in drop_files.items():
            for switches in ([], ['/FD']):
                with self.subTest(drop_file=name, switches=switches):
                    self.game = self.fresh_game()
                    self.game.put('node3/' + file_name, text)
                    self.game.put('DV.CFG', '%s\r\nNight Owl\r\nJoe\r\nSysop\r\n'
                                  % os.path.join(self.game.path, 'node3', file_name))
                    door = PtyDoor([DVGAME, 'DV.CFG'] + switches, self.game.path)
                    self.addCleanup(door.close)
                    self.assertEqual(newcomer_enrols_and_quits(self, door), 0)
                    # DOOR32.SYS is the board's to keep; DOOR.SYS goes back with
                    # its port text as read.
                    self.assertEqual(self.game.get('node3/' + file_name)[:6],
                                     text.encode()[:6])

    def test_a_line_named_by_door32_that_is_the_callers_own_terminal(self):
        # Telnet on the standard input and output, and the terminal handed
        # over as a serial line's descriptor: no "/FD", and the controlling
        # terminal is that line.
        for comm_type, handle in (('2', '-1'), ('1', '0')):
            with self.subTest(comm_type=comm_type, handle=handle):
                self.game = self.fresh_game()
                self.game.put('node3/door32.sys', '\r\n'.join([comm_type, handle] + DOOR32_TAIL))
                self.game.put('DV.CFG', '%s\r\nNight Owl\r\nJoe\r\nSysop\r\n'
                              % os.path.join(self.game.path, 'node3', 'door32.sys'))
                door = PtyDoor([DVGAME, 'DV.CFG'], self.game.path)
                self.addCleanup(door.close)
                self.assertEqual(newcomer_enrols_and_quits(self, door), 0)


if __name__ == '__main__':
    unittest.main()
