"""Boards in one league, linked by two binkd daemons on localhost that meet
over TCP with a session password (and a third board linked to the hub by
plain directories): every packet signed by its origin and checked against
the coordinator's board list, so that forged, changed and second-key
packets are refused; letters that cross, 2600 at once, a packet lost in
transit and asked for again, a receive killed at its two worst moments with
a session between; and, without a mailer, a hub of 50 boards writing one
file per link and a new game of the league refusing the old one's packets."""
import os
import re
import shutil
import signal
import socket
import subprocess
import time
import unittest

from harness import BIN, DEADLINE, FIXTURES, Door, GameDir, crlf_lines

BINKD = shutil.which('binkd', path=os.environ.get('PATH', '') + ':/usr/sbin:/sbin')
STRACE = shutil.which('strace', path=os.environ.get('PATH', '') + ':/usr/bin')
PASSWORD = 'Tr1dent'
LEAGUE = 'Two Rivers'

# board id: FidoNet address (None: no mailer), god, player, followers, followers' name
BOARDS = {
    'ALPHA': ('1:1/1@fidonet', 'Athena', 'ALICE ONE', 30000, 'Owls'),
    'BETA': ('1:1/2@fidonet', 'Hermes', 'BOB TWO', 2000, 'Runners'),
    'GAMMA': (None, 'Ares', 'CAROL THREE', 500, 'Spears'),
}


def god_record(god, player, followers, faith):
    return [god, player, ' %d' % followers, ' 1', ' 5', ' 5', 'None', 'None', '', faith,
            ' 1', ' 1', ' 1']


def crlf(lines):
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


def packets(where):
    return sorted(n for n in os.listdir(where) if '.dv' in n and not n.startswith('.'))


def league_run(cwd, *args, expect=0):
    r = subprocess.run([os.path.join(BIN, 'dvleague')] + list(args), cwd=cwd,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if expect is not None and r.returncode != expect:
        raise AssertionError('dvleague %s in %s: exit %d, stderr %r'
                             % (' '.join(args), cwd, r.returncode, r.stderr))
    return r


def queue_letters(game, letters):
    """Puts `letters` (addressee, board, sender, first line) into the queue
    of LEAGUE.DAT, as sessions on the board would have."""
    path = os.path.join(game.path, 'LEAGUE.DAT')
    with open(path, 'rb') as f:
        state = f.read().decode('cp437')
    m = re.search(r'\r\nQUEUED (\d+)\r\n', state)
    records = ''.join(crlf(['LETTER %s@%s' % (to, board), 'SENDER ' + sender, 'LINE ' + line]
                           + ['LINE'] * 4) for to, board, sender, line in letters)
    state = (state[:m.start()] + '\r\nQUEUED %d\r\n' % (int(m.group(1)) + len(letters))
             + records + state[m.end():])
    with open(path, 'wb') as f:
        f.write(state.encode('cp437'))


class Board:
    """One board: its game directory with LEAGUE.CFG and its keys, its
    inbound directory, a directory per link, and perhaps a binkd daemon."""

    def __init__(self, test, board_id, gods=None):
        self.id = board_id
        self.address, self.god, self.player, followers, faith = BOARDS.get(
            board_id, (None, 'God' + board_id, 'PLAYER ' + board_id, 100, 'Folk'))
        self.game = GameDir()
        test.addCleanup(self.close)
        for name in os.listdir(os.path.join(FIXTURES, 'newgame')):
            if name not in ('DV.CFG', 'USERS.DAT'):
                shutil.copy(os.path.join(FIXTURES, 'newgame', name), self.game.path)
        records = god_record(self.god, self.player, followers, faith)
        for extra in gods or []:
            records += god_record(*extra)
        self.game.put('USERS.DAT', crlf(records))
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            lines = crlf_lines(f.read())
        lines[0] = 'COM1:'
        lines[9] = self.player
        drop = self.game.put('node/DOOR.SYS', crlf(lines))
        self.game.put('DV.CFG', drop + '\r\nTest BBS\r\nJoe\r\nSysop\r\n')
        self.mail = os.path.join(self.game.path, 'mail')
        self.inbound = os.path.join(self.mail, 'inbound')
        for d in ('inbound', 'insecure', 'temp', 'outbound'):
            os.makedirs(os.path.join(self.mail, d))
        self.links = {}
        self.binkd = None
        self.pub = self.league('keygen').stdout.decode('ascii').strip()

    def link(self, other, directory=None):
        """Links `other`: through a filebox of this board's mailer, or
        straight into `directory`."""
        if directory is None:
            directory = os.path.join(self.mail, 'to_' + other.id.lower())
            os.makedirs(directory, exist_ok=True)
        self.links[other.id] = directory

    def configure(self, coordinator_pub):
        self.game.put('LEAGUE.CFG', crlf([LEAGUE, self.id, self.inbound]
                                         + ['%s %s' % l for l in self.links.items()]
                                         + ['COORDINATOR ' + coordinator_pub]))

    def configure_mailer(self, port, peer, peer_port):
        filebox = self.links[peer.id]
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
            'node %s 127.0.0.1:%d %s - %s %s' % (peer.address, peer_port, PASSWORD, filebox,
                                                 self.inbound),
            '']))
        self.filebox = filebox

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

    def league(self, *args, expect=0):
        return league_run(self.game.path, *args, expect=expect)

    def status(self):
        return self.league('status').stdout.decode('cp437')

    def packets(self, where):
        return packets(where)

    def log(self):
        return self.game.get('LEAGUE.LOG').decode('cp437')

    def messages(self):
        return self.game.get('MESSAGES.DAT').decode('cp437')

    def top_ten(self):
        """The ten places of LEAGUE.BLT (its date line left out)."""
        return crlf_lines(self.game.get('LEAGUE.BLT'))[3:13]


def publish(coordinator, boards, hubs=(), command='boards'):
    """The coordinator signs the list of `boards` and sends it."""
    text = ''.join('%s %s%s\n' % (b.id, b.pub, ' HUB' if b.id in hubs else '') for b in boards)
    coordinator.game.put('boards.txt', text)
    coordinator.league(command, 'boards.txt')


def forge(test, claimed, signer=None):
    """A packet claiming to be board `claimed`'s, written with our own tools
    by a board that holds `signer`'s secret key (a new key when None): a
    game directory of its own whose coordinator it is, where the board list
    names `claimed` with that key. Returns the packet file's bytes."""
    fake = GameDir()
    test.addCleanup(fake.remove)
    for d in ('in', 'out'):
        os.makedirs(os.path.join(fake.path, d))
    fake.put('USERS.DAT', crlf(god_record('Athena', 'ALICE ONE', 999999, 'Owls')))
    if signer is None:
        pub = league_run(fake.path, 'keygen').stdout.decode('ascii').strip()
    else:
        shutil.copy(os.path.join(signer.game.path, 'LEAGUE.KEY'), fake.path)
        os.chmod(os.path.join(fake.path, 'LEAGUE.KEY'), 0o600)
        pub = signer.pub
    out = os.path.join(fake.path, 'out')
    fake.put('LEAGUE.CFG', crlf([LEAGUE, claimed, os.path.join(fake.path, 'in'), 'X ' + out,
                                 'COORDINATOR ' + pub]))
    fake.put('boards.txt', '%s %s\n' % (claimed, pub))
    league_run(fake.path, 'boards', 'boards.txt')
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    league_run(fake.path, 'send')
    [name] = os.listdir(out)
    with open(os.path.join(out, name), 'rb') as f:
        return f.read()


def put_file(directory, name, data):
    """`data` as `name` in `directory`, appearing whole, as a mailer leaves it."""
    with open(os.path.join(directory, '.' + name), 'wb') as f:
        f.write(data)
    os.rename(os.path.join(directory, '.' + name), os.path.join(directory, name))


class Caller:
    def __init__(self, test, board):
        self.door = Door(['DV.CFG'], board.game.path, env={'DV_SEED': '7'}, fast=True,
                         ansi_terminal=True)
        test.addCleanup(self.door.close)
        self.mark = 0

    def seen(self, text):
        return self.door.caller.raw.find(text.encode('cp437'), self.mark) >= 0

    def expect(self, text):
        wanted = text.encode('cp437')
        self.door.wait_for(lambda: self.door.caller.raw.find(wanted, self.mark) >= 0,
                           repr(text))
        self.mark = self.door.caller.raw.find(wanted, self.mark) + len(wanted)

    def answer(self, prompt, keys):
        self.expect(prompt)
        self.door.send(keys)

    def letters(self, delete):
        """Reads the letters at login, deleting each or keeping each; returns
        their first lines."""
        self.answer('Press', '\r')
        read = []
        while True:
            self.door.wait_for(lambda: self.seen('Delete this message (Y/n)? ')
                               or self.seen('End of your messages!')
                               or self.seen('No messages for you today!'), 'the letters')
            if not self.seen('Delete this message (Y/n)? '):
                break
            self.expect('From: ')
            start = self.mark
            self.answer('Delete this message (Y/n)? ', 'y' if delete else 'n')
            text = self.door.caller.raw[start:self.mark].decode('cp437')
            read.append(text)
            self.answer('Press', '\r')
        self.door.send('\r')
        return read

    def write(self, to, text, listed=None):
        self.answer('What do you wish to do? ', 's')
        self.answer(' 1:', text + '\r')
        self.answer(' 2:', '\r')
        self.expect('Send message to:')
        if listed:
            self.expect(listed)
        self.answer('Who will you send it to (ENTER to abort)? ', to.lower() + '\r')
        self.answer('Message Sent!', '\r')

    def quit(self, see_league=False):
        self.answer('What do you wish to do? ', 'q')
        self.answer('Do you really wish to return to the BBS (Y/n)? ', '\r')
        self.answer('User database re-written.', '\r')
        self.answer('Would you like to see the Top Ten List? [Y/n] > ', 'n')
        self.answer('Would you like to see the League Top Ten? [Y/n] > ',
                    'y' if see_league else 'n')
        if not see_league:
            self.door.wait_exit()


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
        for needed in ('Usage: dvleague send | receive | status | keygen', 'boards FILE',
                       '--help | --version', 'LEAGUE.CFG', 'dvleague(8)', 'README.md'):
            self.assertIn(needed, usage.stdout.decode('ascii'))
        version = self.run_in(game.path, '--version')
        self.assertRegex(version.stdout.decode('ascii'), r'^dvleague \(Deivarra\) \d+\.\d+')
        for args in ([], ['sned'], ['send', 'now'], ['boards'], ['boards', 'a', 'b']):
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

    def test_keys_are_the_owners_only(self):
        game = GameDir()
        self.addCleanup(game.remove)
        pub = self.run_in(game.path, 'keygen')
        self.assertEqual(pub.returncode, 0)
        self.assertRegex(pub.stdout.decode('ascii'), r'^[0-9A-F]{64}\n$')
        self.assertEqual(os.stat(os.path.join(game.path, 'LEAGUE.KEY')).st_mode & 0o777, 0o600)
        self.assertEqual(game.get('LEAGUE.PUB').decode('ascii').strip(),
                         pub.stdout.decode('ascii').strip())
        again = self.run_in(game.path, 'keygen')
        self.assertEqual(again.returncode, 2)
        self.assertIn(b'exists already', again.stderr)
        game.put('LEAGUE.CFG', crlf([LEAGUE, 'ALPHA', game.path, 'BETA ' + game.path,
                                     'COORDINATOR ' + pub.stdout.decode('ascii').strip()]))
        os.chmod(os.path.join(game.path, 'LEAGUE.KEY'), 0o640)
        refused = self.run_in(game.path, 'send')
        self.assertEqual(refused.returncode, 2)
        self.assertIn(b'may be read or written by others', refused.stderr)


def two_mailers(test, gamma=False, beta_gods=None):
    """ALPHA (the coordinator) and BETA on `test`, each with a binkd daemon;
    with `gamma`, GAMMA too, linked to BETA, the hub, by plain directories.
    The board list is sent and two cycles run, so every board knows every
    other board's gods."""
    test.assertIsNotNone(BINKD, 'binkd is not installed (scripts/install-deps.sh)')
    test.alpha = Board(test, 'ALPHA')
    test.beta = Board(test, 'BETA', gods=beta_gods)
    test.alpha.link(test.beta)
    test.beta.link(test.alpha)
    test.boards = [test.alpha, test.beta]
    test.gamma = None
    if gamma:
        test.gamma = Board(test, 'GAMMA')
        test.gamma.link(test.beta, test.beta.inbound)
        test.beta.link(test.gamma, test.gamma.inbound)
        test.boards.append(test.gamma)
    for b in test.boards:
        b.configure(test.alpha.pub)
    ports = free_port(), free_port()
    test.alpha.configure_mailer(ports[0], test.beta, ports[1])
    test.beta.configure_mailer(ports[1], test.alpha, ports[0])
    for b in (test.alpha, test.beta):
        b.start_mailer()
    publish(test.alpha, test.boards, hubs=('BETA',) if gamma else ())
    carried(test)
    for _ in range(2):
        cycle(test)


def carried(test):
    """Waits until the mailers have carried both fileboxes."""
    for b in (test.alpha, test.beta):
        wait_until(lambda: not packets(b.filebox), 'the mailer to empty %s\'s filebox' % b.id)


def cycle(test):
    """receive and send on every board, as their schedulers run them."""
    for b in test.boards:
        if b is test.beta:
            carried(test)
        b.league('receive')
        b.league('send')
    carried(test)


def exchange(test):
    """send on every board, the mailers carry the packets, receive on every board."""
    for b in test.boards:
        b.league('send')
    carried(test)
    for b in test.boards:
        b.league('receive')


class LeagueTest:
    """What other end-to-end tests of the league borrow: two boards over two
    mailers, set up, and the steps between them."""
    setUp = two_mailers
    exchange = exchange
    carried = carried


class MailerLeague(unittest.TestCase):
    """The boards of two_mailers."""

    def start(self, gamma=False, beta_gods=None):
        two_mailers(self, gamma, beta_gods)

    def carried(self):
        carried(self)

    def cycle(self):
        cycle(self)

    def test_only_what_a_board_signed_is_taken_for_its_own(self):
        self.start(gamma=True)
        for b in self.boards:
            b.league('receive')
        alpha, beta, gamma = self.alpha, self.beta, self.gamma
        self.assertRegex(gamma.status(), r'Athena +Owls +30000')  # by way of the hub
        self.assertRegex(alpha.status(), r'Ares +Spears +500')

        # BETA writes a packet claiming ALPHA's origin (its own key): over the
        # mailer to ALPHA, and to GAMMA.
        forged = forge(self, 'ALPHA', signer=beta)
        put_file(gamma.inbound, 'ALPHA-1-99.dvl', forged)
        put_file(beta.filebox, 'ALPHA-1-99.dvl', forged)
        self.carried()
        for b in (gamma, alpha):
            r = b.league('receive', expect=1)
            self.assertIn(b"NOT SIGNED WITH ALPHA'S KEY ON THE BOARD LIST", r.stderr)
            self.assertTrue(os.path.exists(os.path.join(b.inbound, 'BAD', 'ALPHA-1-99.dvl')))
        self.assertRegex(gamma.status(), r'Athena +Owls +30000')

        # ALPHA's genuine packet, and a copy with one follower count (and its
        # score) changed on the way.
        alpha.stop_mailer()
        users = crlf_lines(alpha.game.get('USERS.DAT'))
        users[2] = ' 31000'
        alpha.game.put('USERS.DAT', crlf(users))
        alpha.league('send')
        [genuine] = packets(alpha.filebox)
        data = alpha.game.get('mail/to_beta/' + genuine).decode('cp437')
        changed = data.replace('FOLLOWERS 31000\r\nRESPECT 5\r\nSCORE 1550',
                               'FOLLOWERS 91000\r\nRESPECT 5\r\nSCORE 4550')
        self.assertNotEqual(changed, data)
        put_file(alpha.filebox, genuine.replace('.dvl', '-copy.dvl'), changed.encode('cp437'))
        alpha.start_mailer()
        self.carried()
        r = beta.league('receive', expect=1)
        self.assertIn(b'NOT SIGNED WITH ALPHA', r.stderr)
        self.assertIn(genuine.replace('.dvl', '-copy.dvl').encode('ascii'), r.stderr)
        self.assertRegex(beta.status(), r'Athena +Owls +31000')  # the genuine one applied

        # A board that made a second key for GAMMA's id.
        impostor = forge(self, 'GAMMA')
        put_file(beta.inbound, 'GAMMA-1-50.dvl', impostor)
        r = beta.league('receive', expect=1)
        self.assertIn(b"CLAIMING TO BE OF BOARD GAMMA IS NOT SIGNED WITH GAMMA'S KEY", r.stderr)
        self.assertIn("a second board using the id GAMMA", beta.log())
        self.assertRegex(beta.status(), r'Ares +Spears +500')
        self.assertNotRegex(beta.status(), r'Athena +Owls +999999')

        # The genuine boards go on: GAMMA's next packet is taken as ever.
        gamma.league('send')
        beta.league('receive')
        self.assertIn('applied GAMMA-', beta.log().splitlines()[-1] + beta.log())
        for b in (alpha, beta):
            with open(os.path.join(b.mail, 'binkd.log')) as log:
                self.assertIn('pwd protected session', log.read())

    def test_letters_cross_and_nothing_is_lost(self):
        self.start(beta_gods=[('Hades', 'DAN FOUR', 100, 'Shades')])
        alpha, beta = self.alpha, self.beta
        # A letter from each side, written by the callers.
        for board, to, text in ((alpha, 'Hermes@BETA', 'Greetings across the river'),
                                (beta, 'Athena@ALPHA', 'And greetings back')):
            c = Caller(self, board)
            c.letters(delete=False)
            c.write(to, text, listed=to)
            c.quit()
        # 2600 letters queued on ALPHA at once: more than one packet holds.
        queue_letters(alpha.game, [('Hermes', 'BETA', 'Athena', 'letter %d of many' % i)
                                   for i in range(2600)])
        self.cycle()
        alpha.league('receive')
        self.assertEqual(beta.messages().count('Athena@ALPHA'), 2601)
        for i in (0, 1299, 2599):
            self.assertEqual(beta.messages().count('letter %d of many\r\n' % i), 1)
        self.assertEqual(alpha.messages().count('And greetings back'), 1)
        self.assertEqual(beta.messages().count('Greetings across the river'), 1)
        self.assertEqual(alpha.top_ten(), beta.top_ten())

        # A packet deleted in transit: reported missing, then sent again.
        alpha.stop_mailer()
        queue_letters(alpha.game, [('Hermes', 'BETA', 'Athena', 'lost on the way')])
        alpha.league('send')
        [lost] = packets(alpha.filebox)
        os.remove(os.path.join(alpha.filebox, lost))
        alpha.league('send')
        alpha.start_mailer()
        self.carried()
        beta.league('receive')
        number = int(lost.split('-')[2].split('.')[0])
        self.assertIn('packet %d of ALPHA missing in transit' % number, beta.log())
        self.assertIn('missing in transit: packet %d\n' % number, beta.status())
        self.cycle()
        self.cycle()
        self.assertEqual(beta.messages().count('lost on the way'), 1)
        self.assertNotIn('missing in transit', beta.status())

        # A receive killed after recording its letters, before MESSAGES.DAT
        # took the new file's place; then a session that deletes a letter and
        # sends one; then receive again.
        self.assertIsNotNone(STRACE, 'strace is not installed (scripts/install-deps.sh)')
        beta.game.put('MESSAGES.DAT', crlf(['Hades', 'Hermes', 'A local letter', '', '', '', '']))
        queue_letters(alpha.game, [('Hermes', 'BETA', 'Athena', 'killed once'),
                                   ('Hermes', 'BETA', 'Athena', 'killed twice')])
        alpha.league('send')
        self.carried()
        self.killed_receive(beta, rename=4)
        self.assertTrue(beta.game.has('LEAGUE.MSG'))
        self.assertNotIn('killed once', beta.messages())
        c = Caller(self, beta)
        read = c.letters(delete=True)  # every letter Hermes has, deleted
        self.assertTrue(read)
        c.write('Hades', 'A word while the league was down')
        c.quit()
        beta.league('receive')
        for text in ('killed once', 'killed twice', 'A word while the league was down'):
            self.assertEqual(beta.messages().count(text), 1, text)
        self.assertNotIn('Hermes\r\nA local letter', beta.messages())  # deleted: no addressee
        self.assertFalse(beta.game.has('LEAGUE.MSG'))

        # Killed after MESSAGES.DAT took its place, before LEAGUE.DAT said so;
        # the session deletes the letters: they do not come again.
        queue_letters(alpha.game, [('Hermes', 'BETA', 'Athena', 'killed late')])
        alpha.league('send')
        self.carried()
        self.killed_receive(beta, rename=5)
        self.assertFalse(beta.game.has('LEAGUE.MSG'))
        self.assertEqual(beta.messages().count('killed late'), 1)
        c = Caller(self, beta)
        self.assertTrue(any('killed late' in r for r in c.letters(delete=True)))
        c.quit()
        beta.league('receive')
        self.assertEqual(beta.messages().count('killed late'), 1)  # the deleted copy only
        self.assertNotIn('Hermes\r\nkilled late', beta.messages())
        self.assertIn('were already in MESSAGES.DAT', beta.log())

    def killed_receive(self, board, rename):
        """dvleague receive on `board`, killed as it starts its `rename`-th
        rename (LEAGUEW.DAT, the staged MESSAGES.DAT, LEAGUE.DAT recording the
        letters, MESSAGES.DAT, LEAGUE.DAT done)."""
        calls = 'rename,renameat,renameat2'
        r = subprocess.run([STRACE, '-f', '-qq', '-o', os.devnull, '-e', 'trace=' + calls,
                            '-e', 'inject=%s:signal=SIGKILL:when=%d' % (calls, rename),
                            os.path.join(BIN, 'dvleague'), 'receive'],
                           cwd=board.game.path, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=120)
        self.assertNotEqual(r.returncode, 0, r.stderr)
        # The letters were recorded as on their way.
        self.assertRegex(board.game.get('LEAGUE.DAT').decode('cp437'), r'DELIVERIES [1-9]')


class DirectoryLeague(unittest.TestCase):
    """A hub and 50 boards, linked by plain directories."""

    def test_a_hub_writes_one_file_per_link_and_a_new_game_refuses_the_old(self):
        hub = Board(self, 'HUB')
        boards = [Board(self, 'B%02d' % i) for i in range(1, 51)]
        for b in boards:
            b.link(hub, hub.inbound)
            hub.link(b, b.inbound)
            b.configure(hub.pub)
        hub.configure(hub.pub)
        publish(hub, [hub] + boards, hubs=('HUB',))
        for b in boards:
            b.league('receive')
            b.league('send')
        for cycle in range(2):
            hub.league('receive')
            before = {b.id: set(os.listdir(b.inbound)) for b in boards}
            hub.league('send')
            for b in boards:
                new = set(os.listdir(b.inbound)) - before[b.id]
                self.assertEqual(len(new), 1, (cycle, b.id, new))
            for b in boards:
                b.league('receive')
                b.league('send')
        status = boards[0].status()
        for b in boards[1:]:
            self.assertIn('God%s' % b.id, status)
        self.assertNotIn('missing', status)

        # The coordinator starts a new game; B01 sends once more before it
        # has heard.
        publish(hub, [hub] + boards, hubs=('HUB',), command='newgame')
        os.rename(os.path.join(boards[0].inbound, packets(boards[0].inbound)[-1]),
                  os.path.join(boards[0].game.path, 'held.dvl'))
        boards[0].league('send')
        r = hub.league('receive', expect=1)
        self.assertIn(b'which the coordinator has ended', r.stderr)
        self.assertNotIn('GodB01', hub.status())
        os.rename(os.path.join(boards[0].game.path, 'held.dvl'),
                  os.path.join(boards[0].inbound, 'HUB-L2-3.dvl'))
        boards[0].league('receive')
        self.assertNotIn('GodB02@B02', '\n'.join(boards[0].top_ten()))
        self.assertIn('GodB01@B01', '\n'.join(boards[0].top_ten()))
        boards[0].league('send')
        hub.league('receive')
        self.assertIn('GodB01', hub.status())


if __name__ == '__main__':
    unittest.main()
