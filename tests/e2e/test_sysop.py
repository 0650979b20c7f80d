"""The sysop at the console: status rows, time keys, help line, chat and shell.

A DOOR.SYS caller on node 3 plays a new game on real ptys; the sysop's
terminal is read through pyte. These run at the real clock's pace (the
inactivity limit must not run out while both sides type), from 10:05:00 on
the door's clock, so no minute turns while a test runs.
"""
import os
import re
import shutil
import unittest

from harness import FIXTURES, Door, GameDir, crlf_lines

UP = b'\x1b[A'
HOME = b'\x1b[H'
F5 = b'\x1b[15~'
F10 = b'\x1b[21~'
NAME_PROMPT = 'What name shall you be known by (30 max)? '
START = '2024-05-01 10:05:00'  # the door's clock, then at the real pace


class SysopTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            lines = crlf_lines(f.read())
        lines[0] = 'COM1:'
        self.game.put('node3/door.sys', '\r\n'.join(lines) + '\r\n')
        self.game.put('DV.CFG', '\r\n'.join(
            (os.path.join(self.game.path, 'node3', 'door.sys'), 'Night Owl', 'Joe', 'Sysop'))
            + '\r\n')
        for name in os.listdir(os.path.join(FIXTURES, 'newgame')):
            if name != 'DV.CFG':
                shutil.copy(os.path.join(FIXTURES, 'newgame', name), self.game.path)
        self.door = Door(['DV.CFG'], self.game.path, env={'SHELL': '/bin/sh'}, start=START,
                         speed=1)
        self.sysop = self.door.sysop
        self.caller = self.door.caller
        # The caller's terminal answers the door's cursor-position question,
        # so he gets colours and positioned text.
        self.door.wait_for(lambda: b'\x1b[6n' in self.caller.raw, 'the ANSI question')
        self.door.send(b'\x1b[1;2R')

    def tearDown(self):
        self.door.close()
        self.game.remove()

    def wait_both(self, text):
        self.door.wait_text(self.caller, text)
        self.door.wait_text(self.sysop, text)

    def continue_prompt(self):
        """Waits for the title's continue prompt (an input the keys work in)."""
        self.door.wait_text(self.sysop, 'Press (ENTER) to Continue')

    def name_prompt(self):
        """Plays up to the new god's name, with "Zeu" typed."""
        self.continue_prompt()
        for answer, question in (('\r', 'game background (Y/n)?'),
                                 ('n', 'instructions (Y/n)?'),
                                 ('n', 'still want to play (Y/n)?'),
                                 ('y', NAME_PROMPT)):
            self.door.send(answer)
            self.door.wait_text(self.caller, question)
        self.door.send('Zeu')
        self.wait_both(NAME_PROMPT + 'Zeu')

    def time_left(self):
        return int(self.sysop.text_at(25, 70, 4))

    def clock(self):
        return self.sysop.text_at(25, 75, 5)

    def test_status_rows_of_a_door_sys_caller(self):
        self.continue_prompt()
        row24, row25 = self.sysop.row(24), self.sysop.row(25)
        self.assertEqual(row24[:31], "3 (19200E) JOHN O'BRIEN        ")
        # "Deivarra v1.22" is 14 long: (79 - 14) / 2 = 32.5 gives column 32.
        self.assertEqual(row24[31:45], 'Deivarra v1.22')
        self.assertRegex(row24[69:], r'^ [ \d]{2}\d 08:45 $')
        self.assertEqual(int(row24[69:73]), 10 * 60 + 5 - (8 * 60 + 45))  # minutes used
        self.assertEqual(row25[:26], 'G (01-15-93)  Sec(0)=110  ')
        self.assertEqual(row25[26:59], 'Times On=42  Up:Dn=12:34         ')
        self.assertEqual(row25[59:69], 'HOME=Help ')
        self.assertRegex(row25[69:], r'^ [ \d]{2}\d \d\d:\d\d $')
        self.assertEqual(self.clock(), '10:05')
        self.assertEqual(self.time_left(), 90)
        # The node in yellow on red with its blank, the rest black on white.
        for col in (0, 1):
            cell = self.sysop.screen.buffer[23][col]
            self.assertEqual((cell.fg, cell.bold, cell.bg), ('brown', True, 'red'))
        for row, col in ((23, 2), (23, 79), (24, 0), (24, 79)):
            cell = self.sysop.screen.buffer[row][col]
            self.assertEqual((cell.fg, cell.bg), ('black', 'white'))

    def test_up_arrow_twice_adds_ten_minutes(self):
        self.continue_prompt()
        before = self.time_left()
        self.door.press(UP)
        self.door.press(UP)
        self.door.wait_for(lambda: self.time_left() == before + 10, 'ten more minutes')
        self.assertEqual(self.clock(), '10:05')

    def test_home_shows_the_help_line_and_back(self):
        self.continue_prompt()
        self.door.press(HOME)
        self.door.wait_text(self.sysop, 'F10=Chat')
        self.assertEqual(self.sysop.row(24)[:3], '3  ')
        self.assertIn('\u2191 = Add Time     \u2193 = Subtract Time', self.sysop.row(24))
        self.assertEqual(
            self.sysop.row(25).rstrip(),
            '  F3=Print[N]  F4=Page[Y]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat')
        self.door.press(HOME)
        self.door.wait_text(self.sysop, 'HOME=Help')
        self.assertNotIn('F10=Chat', self.sysop.text())

    def test_chat_on_both_sides_and_back_to_the_prompt(self):
        self.name_prompt()
        self.door.press(F10)
        self.wait_both('Sysop CHAT active at ')
        self.door.send('hello sysop\r')
        self.wait_both('hello sysop')
        self.door.press(b'hi caller\r')
        self.wait_both('hi caller')
        for side in (self.caller, self.sysop):
            self.assertEqual(side.row(3).rstrip(), 'hello sysop')
            self.assertEqual(side.row(4).rstrip(), 'hi caller')
        self.door.press(b'\x1b')
        self.wait_both('Sysop CHAT ended at ')
        self.door.wait_text(self.caller, 'Press (ENTER) to Continue')
        self.door.send('\r')
        # The prompt comes back with what had been typed, and goes on.
        self.wait_both(NAME_PROMPT + 'Zeu')
        self.assertNotIn('hello sysop', self.sysop.text())
        self.door.send('s\r')
        self.wait_both('Name of your Faithful Followers')
        self.assertIn(NAME_PROMPT + 'Zeus', self.sysop.text())

    def test_shell_runs_a_command_and_returns(self):
        self.name_prompt()
        self.door.press(F5)
        self.door.wait_text(self.caller, 'Sysop has exited to DOS ...')
        self.door.press(b'echo shell-$((6*7))\r')
        self.door.wait_text(self.sysop, 'shell-42')
        self.door.press(b'exit\r')
        self.wait_both("I'm back. Thanks for waiting!")
        self.assertIn('HOME=Help', self.sysop.row(25))
        self.door.send('\r')
        self.wait_both(NAME_PROMPT + 'Zeu')
        self.assertNotIn('shell-42', self.sysop.text())
        self.door.send('s\r')
        self.wait_both('Name of your Faithful Followers')

    def test_sysop_key_bytes_from_the_caller_are_ordinary_input(self):
        self.name_prompt()
        self.door.send(F5 + F10 + b'\x00?\x00D')
        self.wait_both(NAME_PROMPT + 'Zeu[15~[21~?D')
        self.door.send('\r')
        self.wait_both('Name of your Faithful Followers')
        self.assertNotIn(b'Sysop', self.caller.raw)
        self.assertNotIn('Sysop', self.sysop.text())
        self.assertIsNone(self.door.proc.poll())


if __name__ == '__main__':
    unittest.main()
