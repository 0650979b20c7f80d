"""The door starts and ends: on real ptys, read through pyte."""
import os
import shutil
import unittest

from harness import FIXTURES, Door, GameDir, crlf_lines


class StartupTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.door = None

    def tearDown(self):
        if self.door:
            self.door.close()
        self.game.remove()

    def start(self, *args, fast=True):
        self.door = Door(args, self.game.path, fast=fast)
        return self.door

    def config(self, drop_file, extra_lines=('Night Owl', 'Joe', 'Sysop')):
        self.game.put('DV.CFG', '\r\n'.join((drop_file,) + tuple(extra_lines)) + '\r\n')

    def install_game(self):
        for name in os.listdir(os.path.join(FIXTURES, 'newgame')):
            if name != 'DV.CFG':
                shutil.copy(os.path.join(FIXTURES, 'newgame', name), self.game.path)

    def test_no_configuration_name(self):
        door = self.start()
        # As drawn: the door ends at once, and the new line below the screen
        # with which it hands the terminal back scrolls it up a row.
        sysop = door.wait_drawn(door.sysop, 'No Configuration file has been specified!')
        self.assertEqual(sysop.text_at(20, 20, 41), 'No Configuration file has been specified!')
        self.assertEqual(sysop.text_at(8, 20, 7), '#######')  # the top bar of the E
        self.assertIn('##', sysop.row(14))  # the block letters reach row 15
        self.assertEqual(door.wait_exit(), 0)
        self.assertEqual(self.game.files(), [])

    def test_door_sys_written_back_at_the_end(self):
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            lines = crlf_lines(f.read())
        lines[0] = 'COM1:'
        self.assertEqual(lines[16], '01/15/93')
        self.game.put('node1/door.sys', '\r\n'.join(lines) + '\r\n')
        self.config(os.path.join(self.game.path, 'node1', 'door.sys'))
        self.install_game()
        # At the real pace from 10:05:00 on the door's clock: no minute turns
        # before the door writes the file back.
        self.door = door = Door(['DV.CFG'], self.game.path, start='2024-05-01 10:05:00',
                                speed=1)
        # The caller hangs up as soon as the door talks to him.
        door.wait_for(lambda: door.caller.raw, 'the door to talk to the caller')
        door.hang_up()
        door.wait_exit()
        written = crlf_lines(self.game.get('node1/door.sys'))
        self.assertEqual(len(written), 52)
        self.assertEqual(written[16], '01-15-93')  # the writer's own date form
        self.assertEqual(written[18], '90')  # the minutes left
        for n, (old, new) in enumerate(zip(lines, written), 1):
            if n not in (17, 19):
                self.assertEqual(new, old, 'line %d' % n)
        self.assertFalse(self.game.has('LINTEL.ERR'))

    def test_local_session(self):
        self.install_game()
        before = self.game.files()
        door = self.start('LOCAL')
        door.wait_text(door.sysop, 'Press')  # the continue prompt after the title
        door.press(b'\x1b[19~')  # F8: the sysop ends the session
        door.wait_text(door.sysop, 'Returning you to DOS')
        self.assertEqual(door.wait_exit(), 0)
        self.assertEqual(door.caller.raw, b'')
        self.assertEqual(self.game.files(), before)

    def test_short_configuration(self):
        self.config('C:\\BBS\\DOOR.SYS', ('Night Owl', 'Joe'))
        door = self.start('dv.cfg')
        shown = door.wait_drawn(door.sysop, 'Aborting.......')
        self.assertEqual(shown.text_at(20, 20, 31), 'Input Past End  Aborting.......')
        door.wait_exit()
        log = self.game.get('LINTEL.ERR').decode('cp437')
        self.assertRegex(log, r'^Lintel: ERROR #  62  in Line 0  ON \d\d-\d\d-\d{4} AT '
                              r'\d\d:\d\d:\d\d\r\n$')

    def test_missing_drop_file(self):
        for name, line in (('DOOR.SYS', 30), ('DORINFO1.DEF', 40)):
            with self.subTest(name):
                if self.game.has('LINTEL.ERR'):
                    os.remove(os.path.join(self.game.path, 'LINTEL.ERR'))
                self.config(os.path.join(self.game.path, 'gone', name))
                door = self.start('DV.CFG')
                # Shown for a moment before the error screen clears it.
                shown = door.wait_drawn(door.sysop, 'Error reading System File!!')
                self.assertEqual(shown.text_at(19, 20, 27), 'Error reading System File!!')
                door.wait_text(door.sysop, 'File not found')
                door.wait_exit()
                door.close()
                log = self.game.get('LINTEL.ERR').decode('cp437')
                self.assertTrue(log.startswith('Lintel: ERROR #  53  in Line %d  ON ' % line),
                                log)


if __name__ == '__main__':
    unittest.main()
