"""Two callers play one game directory, one after the other, each from his own
DOOR.SYS: the first uses every action against the second and banishes him,
the second reads his letter and comes back from Hell."""
import os
import shutil
import unittest

from harness import FIXTURES, Door, GameDir, crlf_lines

SEED = '20'  # a start of the draws under which the first caller's miracles banish

GODS = [
    # name, player, followers, miracle, energy, respect, enemy, ally, followers' name
    ('Athena', 'ALICE ONE', 30000, 1, 100, 5, 'None', 'None', 'Owls'),
    ('Hermes', 'BOB TWO', 150, 1, 5, 5, 'None', 'None', 'Runners'),
    ('Apollo', 'CAROL THREE', 50000, 1, 5, 5, 'None', 'None', 'Singers'),
]


def users_dat(gods):
    lines = []
    for name, player, followers, miracle, energy, respect, enemy, ally, faith in gods:
        lines += [name, player, ' %d' % followers, ' %d' % miracle, ' %d' % energy,
                  ' %d' % respect, enemy, ally, '', faith, ' 1', ' 1', ' 1']
    return '\r\n'.join(lines) + '\r\n'


def records(data):
    """USERS.DAT as a dict of name -> its 13 lines."""
    lines = crlf_lines(data)
    return {lines[i]: lines[i:i + 13] for i in range(0, len(lines) - 12, 13)}


class Caller:
    """One session: the door, whose caller's mark is where everything has
    been expected already."""

    def __init__(self, test, cfg):
        self.door = Door([cfg], test.game.path, env={'DV_SEED': SEED}, fast=True)
        test.doors.append(self.door)

    def expect(self, *texts):
        """Waits for `texts` in this order after the mark; returns which came
        first when several are alternatives (a tuple)."""
        return self.door.expect(*texts)

    def answer(self, prompt, keys):
        self.expect(prompt)
        self.door.send(keys)

    def menu(self, key):
        self.answer('What do you wish to do? ', key)

    def quit(self):
        self.menu('q')
        self.answer('Do you really wish to return to the BBS (Y/n)? ', '\r')
        self.answer('User database re-written.', '\r')
        self.answer('Would you like to see the Top Ten List?', 'n')
        self.door.wait_exit()


class TwoCallersTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.doors = []
        for name in os.listdir(os.path.join(FIXTURES, 'newgame')):
            if name not in ('DV.CFG', 'USERS.DAT'):
                shutil.copy(os.path.join(FIXTURES, 'newgame', name), self.game.path)
        self.game.put('USERS.DAT', users_dat(GODS))
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            door_sys = crlf_lines(f.read())
        for node, player in ((1, 'ALICE ONE'), (2, 'BOB TWO')):
            lines = list(door_sys)
            lines[0] = 'COM1:'
            lines[9] = player
            path = self.game.put('node%d/DOOR.SYS' % node, '\r\n'.join(lines) + '\r\n')
            self.game.put('NODE%d.CFG' % node, path + '\r\nTest BBS\r\nJoe\r\nSysop\r\n')
        self.messages = self.game.get('MESSAGES.DAT')

    def tearDown(self):
        for door in self.doors:
            door.close()
        self.game.remove()

    def first_caller(self):
        c = Caller(self, 'NODE1.CFG')
        c.answer('Press', '\r')
        c.answer('No messages for you today!', '\r')
        c.menu('e')
        c.answer('Who will your new enemy be (ENTER for None)? ', 'HERMES\r')
        c.answer('Your new enemy is ', '\r')
        c.menu('a')
        c.answer('Who will your new ally be (ENTER for None)? ', 'apollo\r')
        c.answer('Is this correct (Y/n)? ', 'y')
        c.menu('w')
        c.answer('followers each!', '\r')
        c.menu('r')
        c.answer('Which god do you choose (ENTER aborts)? ', 'Apollo\r')
        c.answer('sends you his blessings.', '\r')
        c.menu('d')
        c.answer('Your strongest Miracle is now: ', '\r')
        c.menu('s')
        c.answer(' 1:', 'Greetings, from Athena\r')
        c.answer(' 2:', '\r')
        c.answer('Who will you send it to (ENTER to abort)? ', 'hermes\r')
        c.answer('Message Sent!', '\r')
        for _ in range(15):
            c.menu('m')
            c.answer('Which number do you wish to use (ENTER aborts)? ', '2\r')
            outcome = c.expect(('Would you like to try to banish him (y/N)? ',
                                'Would you like to try to kill him (y/N)? ', 'Press'))
            if outcome != 'Press':
                break
            c.door.send('\r')
        self.assertEqual(outcome, 'Would you like to try to banish him (y/N)? ',
                         'the seed no longer leads to a banishment')
        c.door.send('y')
        c.answer('You have banished ', '\r')
        c.quit()

    def second_caller(self):
        c = Caller(self, 'NODE2.CFG')
        c.answer('Press', '\r')
        c.expect('From: ', 'Athena', 'Greetings, from Athena')
        c.answer('Delete this message (Y/n)? ', '\r')
        c.answer('Press', '\r')
        c.answer('End of your messages!', '\r')
        c.answer('BE MORE CAREFUL NEXT TIME!', '\r')
        c.expect('Followers: ', ' 1000')
        c.quit()

    def test_a_banishment_and_the_way_back(self):
        self.first_caller()
        users = records(self.game.get('USERS.DAT'))
        athena, hermes, apollo = users['Athena'], users['Hermes'], users['Apollo']
        self.assertEqual(athena[6:8], ['Hermes', 'Apollo'])  # the enemy stays named
        self.assertEqual(athena[3], ' 7')  # devised at 30 100 followers
        self.assertEqual(athena[5], ' 15')  # 5, and 10 for the banishment
        followers = int(athena[2])
        self.assertTrue(10000 < followers <= 500000, followers)
        # Energy 5 after the banishment, then two growth steps of 1 + 1 + 2 + 2.
        self.assertEqual(athena[4], ' 17')
        self.assertEqual(hermes[2:6], [' 0', ' 1', ' 5', ' 1'])  # banished, respect cut
        self.assertEqual(apollo[2], ' 50100')  # the ally's share of the work
        self.assertEqual(apollo[5], ' 8')  # shown respect
        letter = b'Athena\r\nHermes\r\nGreetings, from Athena\r\n\r\n\r\n\r\n\r\n'
        self.assertEqual(self.game.get('MESSAGES.DAT'), self.messages + letter)

        self.second_caller()
        after = records(self.game.get('USERS.DAT'))
        # Back from Hell with 1000 followers and respect 1; one growth step
        # added energy 1 and no followers.
        self.assertEqual(after['Hermes'][2:6], [' 1000', ' 1', ' 6', ' 1'])
        self.assertEqual(after['Athena'], athena)
        self.assertEqual(after['Apollo'], apollo)
        self.assertEqual(self.game.get('MESSAGES.DAT'),
                         self.messages + letter.replace(b'Hermes', b'', 1))


if __name__ == '__main__':
    unittest.main()
