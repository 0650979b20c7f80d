"""The league's standings page, LEAGUE.HTM, as a browser shows it: two boards
exchange packets a few times while their gods' followers grow, then headless
Chromium renders the receiving board's page to a screenshot, and the picture
must show the page's title and the five lines of the score chart."""
import glob
import os
import pwd
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

from harness import BIN, GameDir

CHROMIUM = shutil.which('chromium') or shutil.which('chromium-browser')

# The page's title colour, the chart's background and its five line colours.
TITLE = (0xff, 0xff, 0x55)
CHART = (0x00, 0x00, 0x33)
LINES = [(0xff, 0x55, 0x55), (0x55, 0xff, 0x55), (0x55, 0x55, 0xff), (0xff, 0xaa, 0x00),
         (0xff, 0x55, 0xff)]


def users_dat(gods):
    out = ''
    for god, followers in gods:
        lines = [god, god.upper() + ' PLAYER', ' %d' % followers, ' 1', ' 5', ' 100', 'None',
                 'None', '', god + 'ites', ' 1', ' 1', ' 1']
        out += '\r\n'.join(lines) + '\r\n'
    return out


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of (r, g, b)."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    at, idat, width, height, kind = 8, b'', 0, 0, 0
    while at < len(data):
        length, tag = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if tag == b'IHDR':
            width, height, depth, kind, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and kind in (2, 6) and interlace == 0, 'a PNG form not read here'
        elif tag == b'IDAT':
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    bpp = 3 if kind == 2 else 4
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        filt, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if filt == 1:
                line[i] = (line[i] + a) & 0xff
            elif filt == 2:
                line[i] = (line[i] + b) & 0xff
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xff
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return rows


def near(px, colour):
    return sum(abs(px[i] - colour[i]) for i in range(3)) <= 24


def count(rows, colour, top=0, bottom=None, left=0, right=None):
    """Pixels near `colour` in the box of rows top to bottom, columns left
    to right."""
    return sum(1 for row in rows[top:bottom] for px in row[left:right] if near(px, colour))


def box_of(rows, colour):
    """The smallest box (top, bottom, left, right) holding every pixel of
    `colour`, or None."""
    ys = [y for y, row in enumerate(rows) if any(px == colour for px in row)]
    if not ys:
        return None
    xs = [x for y in ys for x, px in enumerate(rows[y]) if px == colour]
    return ys[0], ys[-1] + 1, min(xs), max(xs) + 1


class LeaguePage(unittest.TestCase):

    def setUp(self):
        self.boards, keys = {}, {}
        for me in ('ALPHA', 'BETA'):
            game = GameDir()
            self.addCleanup(game.remove)
            self.boards[me] = game
            self.league(me, 'keygen')
            keys[me] = game.get('LEAGUE.PUB').decode('ascii').strip()
        for me, peer in (('ALPHA', 'BETA'), ('BETA', 'ALPHA')):
            game = self.boards[me]
            for d in ('inbound', 'to_' + peer.lower()):
                os.makedirs(os.path.join(game.path, 'mail', d))
            game.put('LEAGUE.CFG', 'Two Rivers\r\n%s\r\n%s\r\n%s %s\r\nCOORDINATOR %s\r\n' % (
                me, os.path.join(game.path, 'mail', 'inbound'), peer,
                os.path.join(game.path, 'mail', 'to_' + peer.lower()), keys['ALPHA']))
        # ALPHA, the coordinator, signs the board list; BETA takes it with
        # ALPHA's first packet.
        self.boards['ALPHA'].put('boards.txt', 'ALPHA %s\nBETA %s\n' % (keys['ALPHA'], keys['BETA']))
        r = subprocess.run([os.path.join(BIN, 'dvleague'), 'boards', 'boards.txt'],
                           cwd=self.boards['ALPHA'].path, capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)

    def league(self, board, command):
        r = subprocess.run([os.path.join(BIN, 'dvleague'), command],
                           cwd=self.boards[board].path, capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)

    def carry(self, source, target):
        """The mailer's part: what `source` sent, into `target`'s inbound."""
        box = os.path.join(self.boards[source].path, 'mail', 'to_' + target.lower())
        for path in glob.glob(os.path.join(box, '*.dvl')):
            shutil.move(path, os.path.join(self.boards[target].path, 'mail', 'inbound'))

    def screenshot(self, page, png):
        profile = tempfile.mkdtemp(prefix='dv-chromium-')
        self.addCleanup(shutil.rmtree, profile, True)
        args = [CHROMIUM, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--user-data-dir=' + profile, '--hide-scrollbars',
                '--window-size=900,1100', '--screenshot=' + png, 'file://' + page]
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')
        env = dict(os.environ, HOME=profile)
        r = subprocess.run(args, capture_output=True, timeout=120, env=env)
        self.assertTrue(os.path.exists(png), 'no screenshot: %r' % r.stderr[-2000:])

    def test_the_page_shows_its_title_and_the_five_best_gods_lines(self):
        self.assertIsNotNone(CHROMIUM, 'chromium is not installed (scripts/install-deps.sh)')
        for turn in range(6):
            grow = 1000 * turn
            self.boards['ALPHA'].put('USERS.DAT', users_dat(
                [('Athena', 9000 + grow), ('Apollo', 7000 + 2 * grow), ('Artemis', 5000)]))
            self.boards['BETA'].put('USERS.DAT', users_dat(
                [('Hermes', 8000 - grow), ('Hera', 6000 + grow), ('Hades', 3000)]))
            self.league('ALPHA', 'send')
            self.carry('ALPHA', 'BETA')
            self.league('BETA', 'receive')
        page = os.path.join(self.boards['BETA'].path, 'LEAGUE.HTM')
        with open(page, encoding='utf-8') as f:
            html = f.read()
        self.assertIn('<title>Two Rivers - League Standings</title>', html)
        self.assertNotIn('<script', html)
        self.assertNotIn('http://', html.replace('http://www.w3.org/2000/svg', ''))
        png = os.path.join(self.boards['BETA'].path, 'page.png')
        self.screenshot(page, png)
        rows = read_png(png)
        # The title, in its yellow, at the top of the page.
        self.assertGreater(count(rows, TITLE, 0, 120), 50, 'no title text at the top')
        # Each of the five lines, in its own colour, inside the chart (the
        # legend below it holds the same colours).
        chart = box_of(rows, CHART)
        self.assertIsNotNone(chart, 'no chart on the page')
        for colour in LINES:
            self.assertGreater(count(rows, colour, *chart), 60,
                               'no chart line in #%02x%02x%02x' % colour)


if __name__ == '__main__':
    unittest.main()
