"""A caller plays whole sessions through a DOOR.SYS drop file, on real ptys.

The game directory is made by dvconfig's initialisation, with the two game
documents beside it; faketime runs the pauses fast.
"""
import os
import re
import unittest

from harness import FIXTURES, Door, GameDir, crlf_lines, initialise

IMMORTAL = (b'The Immortal\r\nABC XYZ\r\n 1000000\r\n 10\r\n 10\r\n 10\r\nNone\r\nNone\r\n'
            b'\r\nBlind Masses\r\n 100\r\n 100\r\n 100\r\n')
PROMPT = 'What do you wish to do?'


def status(followers, energy, respect=5):
    return 'Followers:  %d   Respect:  %d   Energy: %d' % (followers, respect, energy)


class SessionTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.door = None
        initialise(self.game.path)

    def tearDown(self):
        if self.door:
            self.door.close()
        self.game.remove()

    def start(self, caller_name):
        """A session for `caller_name`, the board's drop file in node1/door.sys."""
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            lines = crlf_lines(f.read())
        lines[0] = 'COM1:'
        lines[9] = caller_name
        self.game.put('node1/door.sys', '\r\n'.join(lines) + '\r\n')
        self.game.put('DV.CFG', '\r\n'.join((os.path.join(self.game.path, 'node1', 'door.sys'),
                                             'Night Owl', 'Joe', 'Sysop')) + '\r\n')
        if self.door:
            self.door.close()
        self.door = Door(['DV.CFG'], self.game.path, fast=True, ansi_terminal=True)
        return self.door

    def screen(self):
        return self.door.caller.text()

    def answer(self, wait_for, keys):
        self.door.wait_text(self.door.caller, wait_for)
        self.door.send(keys)

    def past_title(self):
        """Waits for the title screen's continue prompt and presses Enter."""
        door = self.door
        door.wait_for(lambda: 'Done!' in door.caller.row(18) and 'Press' in door.caller.row(23),
                      'the loading line and the continue prompt')
        door.send('\r')

    def test_a_newcomer_joins_plays_and_quits(self):
        door = self.start('JOHN SMITH')
        caller = door.caller
        door.wait_for(lambda: 'Done!' in caller.row(18), 'the loading line')
        self.assertEqual(caller.text_at(6, 36, 8), 'DEIVARRA')
        self.assertEqual(caller.text_at(7, 34, 12), 'Version 1.22')
        self.assertEqual(caller.text_at(9, 19, 42), 'An online game of Creation and Destruction')
        self.assertEqual(caller.text_at(18, 15, 48),
                         'Please wait while data files are loaded....Done!')
        dots = [caller.screen.buffer[17][c] for c in range(53, 57)]
        self.assertEqual([(d.fg, d.bold) for d in dots],
                         [('brown', True), ('magenta', True), ('red', True), ('cyan', True)])
        self.past_title()

        self.answer('NEW PLAYER!!!', 'n')
        self.answer('Would you like to read the instructions (Y/n)? ', 'n')
        self.answer('Do you still want to play (Y/n)?', '\r')
        self.answer('What name shall you be known by (30 max)? ', 'Zeus\r')
        self.answer('Name of your Faithful Followers (30 max)? ', 'Olympians\r')
        self.answer('Is this correct (Y/n)? ', '\r')

        door.wait_text(caller, PROMPT)
        self.assertIn('Look at what an awesome God you are, Zeus . . . . .', caller.row(2))
        self.assertEqual(caller.row(3).rstrip(), '\u2550' * 61)
        self.assertEqual(caller.row(4).rstrip(), status(1001, 7))
        door.send('P')
        door.wait_text(caller, 'You allow a few thousand years to pass...Done!')
        door.wait_text(caller, 'Press')
        door.send('\r')
        door.wait_text(caller, status(1003, 11))
        door.wait_text(caller, PROMPT)
        door.send('p')  # a lower-case command
        door.wait_text(caller, 'You allow a few thousand years to pass...Done!')
        door.wait_text(caller, 'Press')
        door.send('\r')
        door.wait_text(caller, status(1005, 15))
        door.wait_text(caller, PROMPT)
        door.send('x')
        door.wait_text(caller, 'NOT A VALID CHOICE!')
        self.assertEqual(caller.text_at(22, 30, 19), 'NOT A VALID CHOICE!')
        self.assertIn(b'\x1b[5;31;40mNOT A VALID CHOICE!\x1b[0m\x07', caller.raw)  # blinking
        door.send('\r')
        door.wait_text(caller, status(1007, 17))

        self.answer(PROMPT, 'q')
        self.answer('Do you really wish to return to the BBS (Y/n)? ', 'y')
        door.wait_text(caller, 'Re-Indexing the User Database - Please Wait....Done!')
        door.wait_text(caller, 'User database re-written.')
        door.send('\r')
        self.answer('Would you like to see the Top Ten List? [Y/n] > ', '\r')
        door.wait_text(caller, 'Deivarra Top Ten Scores')
        door.wait_text(caller, 'Press')  # the whole list is shown before the prompt
        self.assertRegex(self.screen(), r'Last updated on \d\d-\d\d-\d{4} at \d\d:\d\d')
        self.assertIn('           1. John Smith' + ' ' * 32 + '        50', self.screen())
        door.send('\r')
        door.wait_text(caller, 'Thank you for using Deivarra')
        self.assertEqual(door.wait_exit(), 0)

        self.assertEqual(self.game.get('USERS.DAT'),
                         IMMORTAL + b'Zeus\r\nJOHN SMITH\r\n 1007\r\n 1\r\n 17\r\n 5\r\nNone\r\n'
                         b'None\r\n\r\nOlympians\r\n 1\r\n 1\r\n 1\r\n')
        self.assertEqual(self.game.get('DV.BUL'),
                         b'DV.BLT\r\n 50 ,John Smith\r\n' + b' 0 ,NO NAME\r\n' * 9)
        plain = crlf_lines(self.game.get('DV.BLT'))
        self.assertEqual(len(plain), 14)
        self.assertEqual(plain[0], ' ' * 28 + 'Deivarra Top Ten Scores')
        self.assertEqual(plain[3], '           1. John Smith' + ' ' * 32 + '        50')
        self.assertEqual(plain[12], '          10. NO NAME' + ' ' * 35 + '         0')
        colour = crlf_lines(self.game.get('DVG.BLT'))
        self.assertEqual(len(colour), 14)
        self.assertEqual(colour[3], '\x1b[1;31;40m\x1b[11C 1. John Smith\x1b[1;31;40m\x1b[35C'
                                    '        50')
        self.assertEqual(colour[13], '\x1b[1;33;40m' + '\u2550' * 79)
        written = crlf_lines(self.game.get('node1/door.sys'))
        self.assertEqual(len(written), 52)
        self.assertEqual(written[16], '01-15-93')  # rewritten by the door at its exit
        self.assertFalse(self.game.has('LINTEL.ERR'))

    def test_the_same_caller_returns_and_other_case_is_a_newcomer(self):
        self.game.put('USERS.DAT', IMMORTAL + b'Zeus\r\nJOHN SMITH\r\n 1006\r\n 1\r\n 17\r\n'
                                              b' 5\r\nNone\r\nNone\r\n\r\nOlympians\r\n 1\r\n'
                                              b' 1\r\n 1\r\n')
        before = self.game.get('USERS.DAT')

        door = self.start('JOHN SMITH')
        self.past_title()
        # The letter check may ask for Enter before the menu comes.
        door.wait_for(lambda: PROMPT in self.screen() or 'Press' in door.caller.row(23),
                      'the letters or the menu')
        if PROMPT not in self.screen():
            door.send('\r')
        door.wait_text(door.caller, PROMPT)
        self.assertIn('Look at what an awesome God you are, Zeus', self.screen())
        self.assertIn(status(1008, 19), self.screen())
        door.hang_up()  # a dropped line saves nothing
        door.wait_exit()
        self.assertEqual(self.game.get('USERS.DAT'), before)

        door = self.start('John Smith')
        self.past_title()
        self.answer('NEW PLAYER!!!', 'n')
        self.answer('Would you like to read the instructions (Y/n)? ', 'n')
        self.answer('Do you still want to play (Y/n)?', 'N')
        self.answer('Would you like to see the Top Ten List? [Y/n] > ', 'n')
        door.wait_text(door.caller, 'Thank you for using Deivarra')
        self.assertEqual(door.wait_exit(), 0)
        self.assertEqual(self.game.get('USERS.DAT'), before)
        self.assertTrue(self.game.get('DV.BUL').startswith(b'DV.BLT\r\n 0 ,NO NAME\r\n'))


if __name__ == '__main__':
    unittest.main()
