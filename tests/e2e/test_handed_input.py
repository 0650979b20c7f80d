"""What callers and boards hand the door: a caller name with control
characters, DEL typed at a prompt, game files that are a FIFO or a symbolic
link. Real sessions on ptys."""
import os
import unittest

from harness import Door, GameDir, door_sys, initialise

PROMPT = 'What do you wish to do?'
IMMORTAL = (b'The Immortal\r\nABC XYZ\r\n 1000000\r\n 10\r\n 10\r\n 10\r\nNone\r\nNone\r\n'
            b'\r\nBlind Masses\r\n 100\r\n 100\r\n 100\r\n')


class HandedInput(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.addCleanup(self.game.remove)
        initialise(self.game.path)

    def start(self, name='JOHN SMITH'):
        drop = self.game.put('DOOR.SYS', door_sys(name=name))
        self.game.put('DV.CFG', '%s\r\nTest BBS\r\nSam\r\nSysop\r\n' % drop)
        self.door = Door(['DV.CFG'], self.game.path, fast=True, ansi_terminal=True)
        self.addCleanup(self.door.close)
        return self.door

    def answer(self, wait_for, keys):
        self.door.wait_text(self.door.caller, wait_for)
        self.door.send(keys)

    def past_title(self):
        door = self.door
        door.wait_for(lambda: 'Done!' in door.caller.row(18) and 'Press' in door.caller.row(23),
                      'the loading line and the continue prompt')
        door.send('\r')

    def enrol(self, god, followers):
        self.past_title()
        self.answer('NEW PLAYER!!!', 'n')
        self.answer('Would you like to read the instructions (Y/n)? ', 'n')
        self.answer('Do you still want to play (Y/n)?', '\r')
        self.answer('What name shall you be known by (30 max)? ', god)
        self.answer('Name of your Faithful Followers (30 max)? ', followers)
        self.answer('Is this correct (Y/n)? ', '\r')
        self.door.wait_text(self.door.caller, PROMPT)

    def quit_with_the_top_ten(self):
        door = self.door
        self.answer(PROMPT, 'q')
        self.answer('Do you really wish to return to the BBS (Y/n)? ', 'y')
        door.wait_text(door.caller, 'User database re-written.')
        door.send('\r')
        self.answer('Would you like to see the Top Ten List? [Y/n] > ', '\r')
        door.wait_text(door.caller, 'Deivarra Top Ten Scores')
        door.wait_text(door.caller, 'Press')
        door.send('\r')
        self.assertEqual(door.wait_exit(), 0)

    def test_a_name_with_controls_and_a_typed_del_are_kept_clean(self):
        # ESC ] 0 ; ... BEL retitles a caller's window, ENQ asks his terminal
        # for its answer-back; neither reaches a file or another caller. DEL
        # typed at the name prompt erases, as Backspace does.
        door = self.start(name='EVE\x1b]0;OWNED\x07 \x05SMITH')
        self.enrol('Watchers\x7f\r', 'Olympians\r')
        self.quit_with_the_top_ten()
        users = self.game.get('USERS.DAT')
        self.assertEqual(users[len(IMMORTAL):],
                         b'Watcher\r\nEVE]0;OWNED SMITH\r\n 1001\r\n 1\r\n 7\r\n 5\r\nNone\r\n'
                         b'None\r\n\r\nOlympians\r\n 1\r\n 1\r\n 1\r\n')
        self.assertTrue(self.game.get('DV.BUL').startswith(b'DV.BLT\r\n 50 ,Eve]0;Owned Smith\r\n'))
        for name in ('DV.BUL', 'DV.BLT', 'USERS.DAT'):
            self.assertNotIn(b'\x05', self.game.get(name), name)
            self.assertNotIn(b'\x1b]', self.game.get(name), name)
        self.assertIn('1. Eve]0;Owned Smith', door.caller.text())
        self.assertNotIn(b'\x05', door.caller.raw)
        self.assertNotIn(b'\x1b]', door.caller.raw)

    def test_a_fifo_for_the_message_base_does_not_hang_the_game(self):
        # Nothing ever writes into the FIFO: opened as a file, it would keep
        # the door waiting at the letter check with the game lock held. It is
        # refused, and the letter check passes over a base it cannot read.
        self.game.put('USERS.DAT', IMMORTAL + b'Zeus\r\nJOHN SMITH\r\n 1006\r\n 1\r\n 17\r\n'
                                              b' 5\r\nNone\r\nNone\r\n\r\nOlympians\r\n 1\r\n'
                                              b' 1\r\n 1\r\n')
        os.remove(os.path.join(self.game.path, 'MESSAGES.DAT'))
        os.mkfifo(os.path.join(self.game.path, 'MESSAGES.DAT'))
        door = self.start()
        self.past_title()
        door.wait_for(lambda: PROMPT in door.caller.text() or 'Press' in door.caller.row(23),
                      'the letters or the menu')
        if PROMPT not in door.caller.text():
            door.send('\r')
        door.wait_text(door.caller, PROMPT)
        self.assertIn(b'Sorry...  No messages for you today!', door.caller.raw)
        self.quit_with_the_top_ten()
        self.assertTrue(os.path.exists(os.path.join(self.game.path, 'MESSAGES.DAT')))
        self.assertFalse(os.path.isfile(os.path.join(self.game.path, 'MESSAGES.DAT')))

    def test_a_symlinked_player_file_is_written_at_its_target(self):
        # The sysop keeps the player file elsewhere and links it into the game
        # directory: the session's end writes the file the link points to, and
        # the link stays a link.
        shared = os.path.join(self.game.path, 'shared')
        os.mkdir(shared)
        os.rename(os.path.join(self.game.path, 'USERS.DAT'), os.path.join(shared, 'USERS.DAT'))
        os.symlink(os.path.join(shared, 'USERS.DAT'), os.path.join(self.game.path, 'USERS.DAT'))
        self.start()
        self.enrol('Zeus\r', 'Olympians\r')
        self.quit_with_the_top_ten()
        self.assertTrue(os.path.islink(os.path.join(self.game.path, 'USERS.DAT')))
        with open(os.path.join(shared, 'USERS.DAT'), 'rb') as f:
            self.assertTrue(f.read().endswith(b'Olympians\r\n 1\r\n 1\r\n 1\r\n'))
        self.assertFalse(self.game.has('LINTEL.ERR'))


if __name__ == '__main__':
    unittest.main()
