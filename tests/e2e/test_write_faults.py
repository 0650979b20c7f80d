"""A full disk or a read-only game directory at every rewrite of the door and
of dvconfig: the old file stays whole, nothing is left behind, and the
session ends through the error report (the letter check alone goes on and
logs the error at the exit)."""
import os
import resource
import unittest

from faultkit import (DROP_FILE, RETURNING, DiskFull, ReadOnly, Session, hand_over, new_game,
                      permissions_bind, snapshot, unprivileged)
from harness import dvconfig

ERROR_TEXT = {61: 'Disk Full', 75: 'Path/File access error'}
STAMP = rb' ON \d\d-\d\d-\d{4} AT \d\d:\d\d:\d\d\r\n$'


def writing(name, after=0):
    """The first step of RETURNING after step `after` whose keys make the door
    write `name`."""
    return [s[2] for s in RETURNING].index(name, after)


LETTER_CHECK = writing('MESSAGES.DAT')
APPEND = writing('MESSAGES.DAT', LETTER_CHECK + 1)


def faults(append=False):
    """The two faults and the error each is reported with: a full disk (with
    room for 10 bytes more at an append, so that the letter is cut short)
    and a read-only game directory."""
    if append:
        return [(DiskFull(lambda game: len(game.get('MESSAGES.DAT')) + 10), 75), (ReadOnly(), 75)]
    return [(DiskFull(), 61), (ReadOnly(), 75)]


# What is written, the step whose keys write it, the line the report names,
# a file removed from the game first.
DOOR_CASES = [
    ('a letter appended', APPEND, 2920, None),
    ('the player file at the quit', writing('USERS.DAT'), 10000, None),
    ('the top-ten bulletins', writing('DV.BLT'), 15000, None),
    ('a fresh top-ten list', writing('DV.BLT'), 15000, 'DV.BUL'),
    ('the drop file at the exit', writing(DROP_FILE), 0, None),
]


class DoorWriteFaultsTest(unittest.TestCase):

    def game(self, remove=None):
        game = new_game()
        if remove:
            os.remove(os.path.join(game.path, remove))
        hand_over(game.path)
        self.addCleanup(game.remove)
        return game

    def fault_at(self, game, fault, index):
        """Plays RETURNING up to the prompt of step `index`, puts the fault on
        and types that step's keys; the session and the files before them."""
        if isinstance(fault, ReadOnly) and permissions_bind():
            self.skipTest(permissions_bind())
        s = Session(game, user=fault.user())
        self.addCleanup(s.close)
        s.play(RETURNING[:index])
        s.expect(*RETURNING[index][0])
        fault.put(s, game)
        self.addCleanup(fault.lift, game)
        before = snapshot(game)
        s.door.send(RETURNING[index][1])
        return s, before

    def test_a_failed_write_ends_the_session_and_leaves_the_files(self):
        for what, index, line, remove in DOOR_CASES:
            for fault, errnum in faults(append=index == APPEND):
                with self.subTest(what=what, fault=type(fault).__name__):
                    game = self.game(remove)
                    s, before = self.fault_at(game, fault, index)
                    s.door.wait_exit()
                    after = snapshot(game)
                    log = after.pop('LINTEL.ERR', None)
                    # Every file as it was when the fault came: the one being
                    # written whole, nothing else written, no temporary file.
                    self.assertEqual(sorted(after), sorted(before))
                    for name in before:
                        self.assertEqual(after[name], before[name], name)
                    self.assertIn(ERROR_TEXT[errnum] + '  Aborting.......', s.door.sysop.text())
                    if isinstance(fault, DiskFull):  # the short record still fits
                        self.assertRegex(log, rb'^Lintel: ERROR #  %d  in Line %d ' % (errnum, line)
                                         + STAMP)
                    else:
                        self.assertIsNone(log)

    def test_a_failed_letter_check_rewrite_is_logged_at_the_exit(self):
        for fault, errnum in faults():
            with self.subTest(fault=type(fault).__name__):
                game = self.game()
                s, before = self.fault_at(game, fault, LETTER_CHECK)
                s.expect(*RETURNING[LETTER_CHECK + 1][0])
                # The old base, its letter not deleted, and nothing left over.
                self.assertEqual(snapshot(game), before)
                fault.lift(game)
                s.door.send(RETURNING[LETTER_CHECK + 1][1])
                s.play(RETURNING[LETTER_CHECK + 2:])
                self.assertEqual(s.door.wait_exit(), 0)
                self.assertRegex(game.get('LINTEL.ERR'),
                                 rb'^Lintel: ERROR #  %d  AT LINE  142 ' % errnum + STAMP)
                self.assertTrue(game.get('MESSAGES.DAT').startswith(before['MESSAGES.DAT']))


def full_disk_utility():
    """In dvconfig's child: no file may grow past 16 bytes."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (16, 16))
    unprivileged()


class UtilityWriteFaultsTest(unittest.TestCase):
    MENU = 'Your selection (1-5)?'
    # Each function that saves: the sysop's answers, each with the text then
    # waited for, up to the save; after the error screen, the answers that
    # leave the function.
    CASES = [
        ('the configuration',
         [('1', 'Your selection (1-4,Q)?'), ('4', "Sysop's LAST name"),
          ('Other', 'correct (Y/n)?'), ('', 'Your selection (1-4,Q)?'),
          ('Q', 'Save changes made (Y/n)?'), ('Y', None)], []),
        ('the players',
         [('2', 'Which would you like to do?'), ('B', 'Enter New User Name (ENTER aborts)?'),
          ('john smith', 'Which would you like to do?'), ('Q', 'Save changes made (y/N)?'),
          ('y', None)],
         [('Which would you like to do?', 'Q'), ('Save changes made (y/N)?', 'N')]),
        ('the miracles',
         [('3', 'Which would you like to do?'),
          ('A', 'Miracle Name (Case Sensitive, ENTER aborts)?'),
          ('Rain of Frogs', 'Which would you like to do?'), ('Q', 'Save changes made (y/N)?'),
          ('y', None)],
         [('Which would you like to do?', 'Q'), ('Save changes made (y/N)?', 'N')]),
        ('the message base maintenance',
         [('4', 'Are you SURE you wish to run message base maintenance (y/N)?'), ('y', None)],
         []),
        ('the initialisation',
         [('5', 'Are you sure you wish to continue (y/N)?'), ('Y', None)], []),
    ]

    def game(self):
        """A game whose message base is due for maintenance (260 letters)."""
        letters = b''.join(b'God%d\r\nZeus\r\nline %d\r\n\r\n\r\n\r\nbye\r\n' % (k, k)
                           for k in range(1, 261))
        game = new_game(messages=letters)
        hand_over(game.path)
        self.addCleanup(game.remove)
        return game

    def test_a_failed_save_shows_the_error_and_leaves_the_files(self):
        for what, answers, leave in self.CASES:
            for fault in ('full disk', 'read-only'):
                with self.subTest(what=what, fault=fault):
                    game = self.game()
                    preexec = full_disk_utility
                    if fault == 'read-only':
                        if permissions_bind():
                            self.skipTest(permissions_bind())
                        ReadOnly().put(None, game)
                        self.addCleanup(ReadOnly().lift, game)
                        preexec = unprivileged
                    before = snapshot(game)
                    ui = dvconfig(game.path, preexec=preexec)
                    self.addCleanup(ui.close)
                    ui.wait_screen(self.MENU)
                    for keys, then in answers:
                        ui.type(keys)
                        if then:
                            ui.wait_screen(then)
                    ui.wait_screen('***<ERROR>***')
                    ui.wait_screen('Press [ENTER] to continue?')
                    ui.type('')
                    for prompt, keys in leave:
                        ui.wait_screen(prompt)
                        ui.type(keys)
                    ui.wait_screen(self.MENU)
                    ui.type('Q')
                    self.assertEqual(ui.wait_exit(), 0)
                    self.assertEqual(snapshot(game), before)


if __name__ == '__main__':
    unittest.main()
