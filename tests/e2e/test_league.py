"""Two boards in one league, linked by two binkd daemons on localhost that
meet over TCP with a session password: a god enrolled on each board, a
letter from each side to the other, dvleague send and receive on both, and
then each caller reads the other board's letter and both boards show the
same league top ten. Then packets delivered twice, out of order and
corrupted, through the same mailers."""
import os
import shutil
import signal
import socket
import subprocess
import time
import unittest

from harness import BIN, DEADLINE, FIXTURES, Door, GameDir, crlf_lines

BINKD = shutil.which('binkd', path=os.environ.get('PATH', '') + ':/usr/sbin:/sbin')
PASSWORD = 'Tr1dent'

# board id, FidoNet address, god, player, followers, followers' name
BOARDS = [
    ('ALPHA', '1:1/1@fidonet', 'Athena', 'ALICE ONE', 30000, 'Owls'),
    ('BETA', '1:1/2@fidonet', 'Hermes', 'BOB TWO', 2000, 'Runners'),
]


def users_dat(god, player, followers, faith):
    lines = [god, player, ' %d' % followers, ' 1', ' 5', ' 5', 'None', 'None', '', faith,
             ' 1', ' 1', ' 1']
    return '\r\n'.join(lines) + '\r\n'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def wait_until(condition, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.1)
    raise AssertionError('timed out waiting for ' + what)


class Board:
    """One board: its game directory with LEAGUE.CFG, its mailer's inbound
    and filebox, and its binkd daemon."""

    def __init__(self, test, index, port, peer_port):
        self.id, self.address, self.god, self.player, followers, faith = BOARDS[index]
        peer = BOARDS[1 - index]
        self.game = GameDir()
        for name in os.listdir(os.path.join(FIXTURES, 'newgame')):
            if name not in ('DV.CFG', 'USERS.DAT'):
                shutil.copy(os.path.join(FIXTURES, 'newgame', name), self.game.path)
        self.game.put('USERS.DAT', users_dat(self.god, self.player, followers, faith))
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            lines = crlf_lines(f.read())
        lines[0] = 'COM1:'
        lines[9] = self.player
        drop = self.game.put('node/DOOR.SYS', '\r\n'.join(lines) + '\r\n')
        self.game.put('DV.CFG', drop + '\r\nTest BBS\r\nJoe\r\nSysop\r\n')
        self.mail = os.path.join(self.game.path, 'mail')
        for d in ('inbound', 'insecure', 'temp', 'outbound', 'to_' + peer[0].lower()):
            os.makedirs(os.path.join(self.mail, d))
        self.inbound = os.path.join(self.mail, 'inbound')
        self.filebox = os.path.join(self.mail, 'to_' + peer[0].lower())
        self.game.put('LEAGUE.CFG', 'Two Rivers\r\n%s\r\n%s\r\n%s %s\r\n'
                      % (self.id, self.inbound, peer[0], self.filebox))
        self.game.put('mail/binkd.cfg', '\n'.join([
            'domain fidonet %s/outbound 1' % self.mail,
            'address ' + self.address,
            'sysname "%s BBS"' % self.id.title(),
            'sysop "Sysop"',
            'location "Localhost"',
            'nodeinfo 115200,TCP,BINKP',
            'iport %d' % port,
            'inbound %s' % self.inbound,
            'inbound-nonsecure %s/insecure' % self.mail,
            'temp-inbound %s/temp' % self.mail,
            'log %s/binkd.log' % self.mail,
            'loglevel 4',
            'pid-file %s/binkd.pid' % self.mail,
            'rescan-delay 1',
            'call-delay 1',
            'try 0',
            'hold 0',
            'node %s 127.0.0.1:%d %s - %s %s' % (peer[1], peer_port, PASSWORD, self.filebox,
                                                 self.inbound),
            '']))
        self.binkd = None
        test.addCleanup(self.close)

    def start_mailer(self):
        self.binkd = subprocess.Popen([BINKD, '-q', os.path.join(self.mail, 'binkd.cfg')],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      start_new_session=True)

    def stop_mailer(self):
        if self.binkd is None:
            return
        try:
            os.killpg(self.binkd.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.binkd.wait(10)
        self.binkd = None

    def close(self):
        self.stop_mailer()
        self.game.remove()

    def league(self, command, expect=0):
        r = subprocess.run([os.path.join(BIN, 'dvleague'), command], cwd=self.game.path,
                           capture_output=True, timeout=60)
        if r.returncode != expect:
            raise AssertionError('dvleague %s on %s: exit %d, stderr %r'
                                 % (command, self.id, r.returncode, r.stderr))
        return r

    def packets(self, where):
        return sorted(n for n in os.listdir(where) if '.dvl' in n and not n.startswith('.'))

    def top_ten(self):
        """The ten places of LEAGUE.BLT (its date line left out)."""
        return crlf_lines(self.game.get('LEAGUE.BLT'))[3:13]


class Caller:
    def __init__(self, test, board):
        self.door = Door(['DV.CFG'], board.game.path, env={'DV_SEED': '7'}, fast=True,
                         ansi_terminal=True)
        test.addCleanup(self.door.close)
        self.mark = 0

    def expect(self, text):
        wanted = text.encode('cp437')
        self.door.wait_for(lambda: self.door.caller.raw.find(wanted, self.mark) >= 0,
                           repr(text))
        self.mark = self.door.caller.raw.find(wanted, self.mark) + len(wanted)

    def answer(self, prompt, keys):
        self.expect(prompt)
        self.door.send(keys)


class Conventions(unittest.TestCase):
    """dvleague answers --help and --version like the other programs, and
    refuses a command line or a LEAGUE.CFG it cannot use with 2, touching
    nothing."""

    def run_in(self, cwd, *args):
        return subprocess.run([os.path.join(BIN, 'dvleague')] + list(args), cwd=cwd,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=30)

    def test_help_version_and_refusals(self):
        game = GameDir()
        self.addCleanup(game.remove)
        usage = self.run_in(game.path, '--help')
        self.assertEqual((usage.returncode, usage.stderr), (0, b''))
        for needed in ('Usage: dvleague send | receive | status', '--help | --version',
                       'LEAGUE.CFG', 'dvleague(8)', 'README.md'):
            self.assertIn(needed, usage.stdout.decode('ascii'))
        version = self.run_in(game.path, '--version')
        self.assertRegex(version.stdout.decode('ascii'), r'^dvleague \(Deivarra\) \d+\.\d+')
        for args in ([], ['sned'], ['send', 'now']):
            with self.subTest(args=args):
                self.assertEqual(self.run_in(game.path, *args).returncode, 2)
        missing = self.run_in(game.path, 'receive')
        self.assertEqual(missing.returncode, 2)
        self.assertIn(b'LEAGUE.CFG cannot be read', missing.stderr)
        game.put('LEAGUE.CFG', 'Two Rivers\r\nALPHA BETA\r\nin\r\n')
        wrong = self.run_in(game.path, 'send')
        self.assertEqual(wrong.returncode, 2)
        self.assertIn(b'LEAGUE.CFG line 2', wrong.stderr)
        self.assertEqual(sorted(os.listdir(game.path)), ['LEAGUE.CFG'])


class LeagueTest(unittest.TestCase):

    def setUp(self):
        self.assertIsNotNone(BINKD, 'binkd is not installed (scripts/install-deps.sh)')
        ports = free_port(), free_port()
        self.alpha = Board(self, 0, ports[0], ports[1])
        self.beta = Board(self, 1, ports[1], ports[0])
        for b in (self.alpha, self.beta):
            b.start_mailer()

    def exchange(self):
        """send on both boards, the mailers carry the packets, receive on both."""
        for b in (self.alpha, self.beta):
            b.league('send')
        self.carried()
        for b in (self.alpha, self.beta):
            b.league('receive')

    def carried(self):
        for b, peer in ((self.alpha, self.beta), (self.beta, self.alpha)):
            wait_until(lambda: not b.packets(b.filebox) and peer.packets(peer.inbound),
                       'the mailer to carry %s\'s packet' % b.id)

    def write_letter(self, board, to, text):
        c = Caller(self, board)
        c.answer('Press', '\r')
        c.answer('No messages for you today!', '\r')
        c.answer('What do you wish to do? ', 's')
        c.answer(' 1:', text + '\r')
        c.answer(' 2:', '\r')
        c.expect('Send message to:')
        c.expect(to)  # the other board's god is listed as God@BOARD
        c.answer('Who will you send it to (ENTER to abort)? ', to.lower() + '\r')
        c.answer('Message Sent!', '\r')
        self.quit(c, see_league=False)

    def quit(self, c, see_league):
        c.answer('What do you wish to do? ', 'q')
        c.answer('Do you really wish to return to the BBS (Y/n)? ', '\r')
        c.answer('User database re-written.', '\r')
        c.answer('Would you like to see the Top Ten List? [Y/n] > ', 'n')
        c.answer('Would you like to see the League Top Ten? [Y/n] > ',
                 'y' if see_league else 'n')

    def read_letter(self, board, sender, text):
        c = Caller(self, board)
        c.answer('Press', '\r')
        c.expect('From: ')
        c.expect(sender)
        c.expect(text)
        c.answer('Delete this message (Y/n)? ', 'n')
        c.answer('Press', '\r')
        c.answer('End of your messages!', '\r')
        self.quit(c, see_league=True)
        return c

    def test_letters_cross_and_both_boards_show_one_top_ten(self):
        self.exchange()  # each board learns the other's gods
        self.write_letter(self.alpha, 'Hermes@BETA', 'Greetings across the river')
        self.write_letter(self.beta, 'Athena@ALPHA', 'And greetings back')
        self.assertNotIn(b'Greetings across', self.alpha.game.get('MESSAGES.DAT'))
        self.exchange()
        c = self.read_letter(self.beta, 'Athena@ALPHA', 'Greetings across the river')
        c.door.wait_text(c.door.caller, 'League Top Ten - Two Rivers')
        c.door.wait_text(c.door.caller, '2. Hermes@BETA')
        row = c.door.caller.find('1. Athena@ALPHA')
        self.assertIsNotNone(row, c.door.caller.numbered())
        self.assertEqual(c.door.caller.colour(*row), (12, 0))
        c.door.send('\r')
        c.door.wait_exit()
        self.read_letter(self.alpha, 'Hermes@BETA', 'And greetings back')
        self.assertEqual(self.alpha.top_ten(), self.beta.top_ten())
        self.assertIn('Athena@ALPHA', self.alpha.top_ten()[0])
        for b in (self.alpha, self.beta):
            self.assertFalse(os.path.exists(os.path.join(b.inbound, 'BAD')))
            with open(os.path.join(b.mail, 'binkd.log')) as log:
                self.assertIn('pwd protected session', log.read())

    def test_twice_out_of_order_and_corrupted(self):
        self.exchange()
        self.write_letter(self.alpha, 'Hermes@BETA', 'Only once, please')
        # Alpha's mailer is held while Alpha sends twice: the first packet
        # (with the letter) and a newer one (with more followers).
        self.alpha.stop_mailer()
        held = os.path.join(self.alpha.game.path, 'held')
        os.makedirs(held)
        self.alpha.league('send')
        [first] = self.alpha.packets(self.alpha.filebox)
        shutil.move(os.path.join(self.alpha.filebox, first), held)
        users = crlf_lines(self.alpha.game.get('USERS.DAT'))
        users[2] = ' 90000'
        self.alpha.game.put('USERS.DAT', '\r\n'.join(users) + '\r\n')
        time.sleep(1.1)  # a new second: a new packet number either way
        self.alpha.league('send')
        [second] = self.alpha.packets(self.alpha.filebox)
        shutil.copy(os.path.join(self.alpha.filebox, second), held)
        self.assertLess(first, second)

        def carry(name, data=None):
            if data is None:
                shutil.copy(os.path.join(held, name), self.alpha.filebox)
            else:
                with open(os.path.join(self.alpha.filebox, '.' + name), 'wb') as f:
                    f.write(data)
                os.rename(os.path.join(self.alpha.filebox, '.' + name),
                          os.path.join(self.alpha.filebox, name))
            wait_until(lambda: not self.alpha.packets(self.alpha.filebox)
                       and self.beta.packets(self.beta.inbound), 'the mailer to carry ' + name)

        self.alpha.start_mailer()
        wait_until(lambda: self.beta.packets(self.beta.inbound), 'the newer packet')
        self.beta.league('receive')
        carry(first)  # out of order: older than the roster held
        self.beta.league('receive')
        carry(second)  # the newer one again
        self.beta.league('receive')
        with open(os.path.join(held, second), 'rb') as f:
            corrupted = bytearray(f.read())
        corrupted[corrupted.index(b'Athena') + 1] ^= 0x20
        carry('ALPHA-99999999999999.dvl', bytes(corrupted))
        r = self.beta.league('receive', expect=1)
        self.assertIn(b'ALPHA-99999999999999.dvl', r.stderr)
        self.assertIn(b'checksum', r.stderr)

        self.assertEqual(self.beta.packets(self.beta.inbound), [])
        self.assertTrue(os.path.exists(os.path.join(self.beta.inbound, 'BAD',
                                                    'ALPHA-99999999999999.dvl')))
        log = self.beta.game.get('LEAGUE.LOG').decode('cp437')
        self.assertIn('rejected ALPHA-99999999999999.dvl: checksum does not match', log)
        self.assertIn('older than the one held; ignored', log)
        self.assertIn('was applied before; removed', log)
        self.assertEqual(self.beta.game.get('MESSAGES.DAT').count(b'Only once, please'), 1)
        status = self.beta.league('status').stdout.decode('cp437')
        self.assertRegex(status, r'Athena +Owls +90000')
        self.assertIn('Athena@ALPHA', self.beta.top_ten()[0])
        self.assertTrue(self.beta.top_ten()[0].endswith('4500'))


if __name__ == '__main__':
    unittest.main()
