"""Two nodes of a board play one game directory at the same time: each
session's progress, letters and score survive the other's rewrites, and a
session that cannot get the game's lock says so and saves nothing."""
import fcntl
import os
import unittest

import test_two_callers as two

LETTER_TO_HERMES = b'Apollo\r\nHermes\r\nHi Hermes\r\n\r\n\r\n\r\n\r\n'


class ManyNodesTest(unittest.TestCase):
    """Node 1 plays Athena (ALICE ONE), node 2 Hermes (BOB TWO), in the game
    and node set-up of the two-caller test."""

    def setUp(self):
        two.TwoCallersTest.setUp(self)
        self.game.put('MESSAGES.DAT', self.messages + LETTER_TO_HERMES)
        self.users = self.game.get('USERS.DAT')

    def tearDown(self):
        two.TwoCallersTest.tearDown(self)

    def at_menu(self, node):
        c = two.Caller(self, 'NODE%d.CFG' % node)
        c.answer('Press', '\r')
        return c

    def test_overlapping_sessions_keep_each_others_progress_letters_and_scores(self):
        athena = self.at_menu(1)
        athena.answer('No messages for you today!', '\r')
        hermes = self.at_menu(2)
        hermes.expect('From: ', 'Apollo', 'Hi Hermes', 'Delete this message (Y/n)? ')
        # While Hermes reads his letter, Athena sends Apollo one.
        athena.menu('s')
        athena.answer(' 1:', 'For Apollo\r')
        athena.answer(' 2:', '\r')
        athena.answer('Who will you send it to (ENTER to abort)? ', 'apollo\r')
        athena.answer('Message Sent!', '\r')
        hermes.door.send('\r')  # deletes his letter
        hermes.answer('Press', '\r')
        hermes.answer('End of your messages!', '\r')
        # Both honour Apollo; each session loaded him with respect 5.
        for c in (athena, hermes):
            c.menu('r')
            c.answer('Which god do you choose (ENTER aborts)? ', 'Apollo\r')
            c.answer('sends you his blessings.', '\r')
        athena.quit()
        after_athena = two.records(self.game.get('USERS.DAT'))
        hermes.quit()
        after = two.records(self.game.get('USERS.DAT'))

        before = two.records(self.users)
        self.assertNotEqual(after_athena['Athena'], before['Athena'])  # she grew
        self.assertEqual(after['Athena'], after_athena['Athena'])  # and keeps it
        self.assertNotEqual(after['Hermes'][4], before['Hermes'][4])  # his energy grew
        self.assertEqual(after['Apollo'][5], ' 11')  # 5, and 3 from each node
        self.assertEqual(self.game.get('MESSAGES.DAT'),
                         self.messages + LETTER_TO_HERMES.replace(b'\r\nHermes', b'\r\n', 1)
                         + b'Athena\r\nApollo\r\nFor Apollo\r\n\r\n\r\n\r\n\r\n')
        top_ten = self.game.get('DV.BUL')
        self.assertIn(b',Alice One\r\n', top_ten)
        self.assertIn(b',Bob Two\r\n', top_ten)

    def test_a_lock_that_stays_taken_ends_the_session_with_a_clear_message(self):
        c = self.at_menu(1)
        c.answer('No messages for you today!', '\r')
        with open(os.path.join(self.game.path, 'DV.LCK'), 'a') as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)  # another node busy with the files
            c.menu('q')
            c.answer('Do you really wish to return to the BBS (Y/n)? ', '\r')
            c.expect('The game files are in use on another node; gave up waiting for them.')
            c.door.wait_exit()
        self.assertEqual(self.game.get('USERS.DAT'), self.users)
        log = self.game.get('LINTEL.ERR')
        self.assertIn(b'ERROR #  24  in Line 10000 ', log)


if __name__ == '__main__':
    unittest.main()
