"""One game world across two boards linked by two binkd daemons: a god of
ALPHA takes a god of BETA for his enemy and performs miracles on him until
the aftermath, whatever it brings. After send and receive on both boards
(ALPHA's packet delivered to BETA twice), BETA's USERS.DAT shows the loss and
the outcome once, BETA's god is told at his next login, ALPHA's god has the
letter from his enemy's board, and both boards' news bulletins list the
act."""
import os
import re
import shutil
import unittest

import test_league as league
from harness import DEADLINE, crlf_lines

HERMES_FOLLOWERS = 400


def god_record(god, player, followers, energy, faith, miracle=1):
    return '\r\n'.join([god, player, ' %d' % followers, ' %d' % miracle, ' %d' % energy, ' 5', 'None',
                        'None', '', faith, ' 1', ' 1', ' 1']) + '\r\n'


def hermes(board):
    """Hermes's followers and energy as BETA's USERS.DAT holds them."""
    lines = crlf_lines(board.game.get('USERS.DAT'))
    return int(lines[2]), float(lines[4])


def expect_any(c, *texts):
    """The first of `texts` to come after the caller's mark; the mark moves
    past it."""
    found = []

    def seen():
        hits = [(c.door.caller.raw.find(t.encode('cp437'), c.mark), t) for t in texts]
        hits = [h for h in hits if h[0] >= 0]
        found[:] = sorted(hits)[:1]
        return bool(found)

    c.door.wait_for(seen, 'one of %r' % (texts,))
    at, text = found[0]
    c.mark = at + len(text.encode('cp437'))
    return text


def plain(raw):
    return re.sub(rb'\x1b\[[0-9;?]*[A-Za-z]', b'', raw).decode('cp437')


class LeagueWorld(unittest.TestCase):
    setUp = league.LeagueTest.setUp
    exchange = league.LeagueTest.exchange
    carried = league.LeagueTest.carried

    def leave(self, c):
        """The questions at the end of a session, all declined."""
        c.answer('Would you like to see the Top Ten List? [Y/n] > ', 'n')
        c.answer('Would you like to see the League Top Ten? [Y/n] > ', 'n')
        c.answer('Would you like to see the League News? [Y/n] > ', 'n')
        c.door.wait_exit()

    def quit(self, c):
        c.answer('What do you wish to do? ', 'q')
        c.answer('Do you really wish to return to the BBS (Y/n)? ', '\r')
        c.answer('User database re-written.', '\r')
        self.leave(c)

    def attack(self):
        """Athena's session: Hermes@BETA declared her enemy, miracles until the
        aftermath, its question answered yes. Returns the followers her
        miracles took and the outcome."""
        c = league.Caller(self, self.alpha)
        c.answer('Press', '\r')
        c.answer('No messages for you today!', '\r')
        c.answer('What do you wish to do? ', 'e')
        c.expect('Hermes@BETA')
        c.answer('Who will your new enemy be (ENTER for None)? ', 'hermes@beta\r')
        c.answer('Is this correct (Y/n)? ', '\r')
        start = len(c.door.caller.raw)
        question = None
        for _ in range(60):
            c.answer('What do you wish to do? ', 'm')
            # Lightning (power 9): two digits complete the answer.
            c.answer('Which number do you wish to use (ENTER aborts)? ', '10')
            seen = expect_any(c, *('Your enemy has no more followers left!',
                                  'Your enemy less than 100 followers!', 'Press ('))
            if seen.startswith('Your enemy'):
                question = seen
                break
            c.door.send('\r')
        self.assertIsNotNone(question, 'sixty miracles and no aftermath: ' + plain(c.door.caller.raw[start:])[-1500:])
        outcome = None
        while outcome is None:
            if question.endswith('left!'):
                c.answer('Would you like to try to kill him (y/N)? ', 'y')
                seen = expect_any(c, *('You have eternally rid the Heavens of',
                                      'has eluded your plot to kill him!'))
                outcome = 'killed' if seen.startswith('You have') else 'eluded'
            else:
                c.answer('Would you like to try to banish him (y/N)? ', 'y')
                seen = expect_any(c, *('You have banished', 'You neanderthal pseudo-god!',
                                      'Your enemy less than 100 followers!'))
                outcome = {'You have banished': 'banished',
                           'You neanderthal pseudo-god!': 'spared'}.get(seen)
        losses = re.findall(r'Hermes@BETA lost (-?\d+) of thier Runners!',
                            plain(c.door.caller.raw[start:]))
        c.answer('Press', '\r')
        if outcome in ('killed', 'banished'):
            self.quit(c)
        else:  # the attacker's session ends with him in Hell
            c.answer('User database re-written.', '\r')
            self.leave(c)
        return [int(n) for n in losses], outcome

    def test_a_miracle_across_the_boards_is_settled_once_and_told_to_both(self):
        self.alpha.game.put('USERS.DAT', god_record('Athena', 'ALICE ONE', 30000, 900, 'Owls', 10))
        self.beta.game.put('USERS.DAT', god_record('Hermes', 'BOB TWO', HERMES_FOLLOWERS, 5,
                                                   'Runners'))
        self.exchange()  # each board learns the other's gods
        losses, outcome = self.attack()
        lost = sum(losses)
        self.assertIn(b'Hermes@BETA', self.alpha.game.get('USERS.DAT') + b'None')
        self.assertEqual(hermes(self.beta)[0], HERMES_FOLLOWERS)  # not before the packet

        # ALPHA's packet, kept to be delivered a second time.
        self.alpha.league('send')
        self.carried_one(self.alpha, self.beta)
        [packet] = self.beta.packets(self.beta.inbound)
        copy = os.path.join(self.beta.game.path, packet)
        shutil.copy(os.path.join(self.beta.inbound, packet), copy)
        self.beta.league('receive')
        after = hermes(self.beta)
        # The same packet once more, through the mailers.
        shutil.move(copy, os.path.join(self.alpha.filebox, packet))
        self.carried_one(self.alpha, self.beta)
        self.beta.league('receive')
        self.assertEqual(hermes(self.beta), after)
        expected = {'killed': -1, 'banished': 0, 'eluded': 0,
                    'spared': HERMES_FOLLOWERS - lost + 1000}[outcome]
        self.assertEqual(after[0], expected, 'outcome %s, %d lost' % (outcome, lost))
        if outcome == 'eluded':
            self.assertEqual(after[1], 5)
        self.assertIn('settled act 1 of ALPHA', self.beta.game.get('LEAGUE.LOG').decode('cp437'))

        # BETA tells ALPHA: its next packet carries the letter and the news.
        self.exchange()
        # One act a miracle, the newest (with the aftermath) first.
        suffix = {'killed': ', and killed him', 'banished': ', and banished him',
                  'eluded': '; he eluded the kill', 'spared': '; the banishment failed'}
        lines = [" Athena@ALPHA's miracle cost Hermes@BETA %d followers" % n for n in losses]
        lines[-1] += suffix[outcome]
        for b in (self.alpha, self.beta):
            news = crlf_lines(b.game.get('LEAGUENW.BLT'))
            self.assertEqual(news[3:3 + len(lines)], lines[::-1], b.id)
            self.assertIn(lines[-1].strip(), b.game.get('LEAGUE.HTM').decode('utf-8'), b.id)

        # Hermes is told at his next login.
        c = league.Caller(self, self.beta)
        c.answer('Press', '\r')
        c.expect('No messages for you today!')
        c.door.send('\r')
        c.expect('Athena')
        c.expect('of board ')
        c.expect('ALPHA')
        c.expect('performed a miracle against you!')
        c.expect('You lost')
        c.door.close()

        # Athena reads the letter from her enemy's board.
        c = league.Caller(self, self.alpha)
        c.answer('Press', '\r')
        c.expect('From: ')
        c.expect('Hermes@BETA')
        c.expect('Your miracle reached me on board BETA.')
        c.expect('It cost me %d of my Runners.' % losses[0])
        c.door.close()

    def carried_one(self, source, target):
        league.wait_until(lambda: not source.packets(source.filebox)
                          and target.packets(target.inbound),
                          'the mailer to carry %s\'s packet' % source.id, DEADLINE)


if __name__ == '__main__':
    unittest.main()
