"""The sysop's terminal as boards really start doors from a shell.

An interactive bash with job control runs on a pty (the sysop's terminal) and
starts the door the way a board run from it would: as a background job, or
two doors at once in its foreground. Each door's caller is on a pty of his
own. The terminal's modes are read with `stty -g` in that shell before and
after; the door's process state comes from /proc.
"""
import os
import re
import unittest

from harness import BIN, Door, Program, Side, door_sys, new_game, write_all

PROMPT = 'READY> '


class Terminal(Program):
    """An interactive bash on the sysop's pty, with a caller's pty for each
    of `callers` nodes (DV_COM1, DV_COM2, ... name them)."""

    def __init__(self, cwd, callers=1):
        self.callers = [Side('caller%d' % (n + 1), 'cp437') for n in range(callers)]
        env = {'TERM': 'xterm', 'PS1': PROMPT, 'DV_BIN': BIN}
        for n, caller in enumerate(self.callers, 1):
            env['DV_COM%d' % n] = caller.path
        self.answered = [0] * callers
        self.watched = []  # processes that must never be stopped
        super().__init__(['bash', '--norc', '--noprofile', '-i'], cwd, env, terminal='sysop')
        self.sysop, self.shell = self.terminal, self.proc
        self.wait_for(lambda: PROMPT in self.sysop.text(), 'the shell prompt')

    def sides(self):
        return [self.terminal] + self.callers

    def answer_position_queries(self):
        # Each caller's terminal answers the door's cursor-position question.
        for n, caller in enumerate(self.callers):
            while caller.master is not None and caller.raw.count(b'\x1b[6n') > self.answered[n]:
                self.answered[n] += 1
                write_all(caller.master, b'\x1b[1;1R')

    def pump(self, timeout=0.1):
        super().pump(timeout)
        for pid in self.watched:
            state = process_state(pid)
            assert state not in ('T', 't'), 'process %d stopped (%s)\n%s' % (
                pid, state, self.sysop.text())

    def run(self, command):
        """Types `command` and returns its output, up to the next prompt."""
        mark = len(self.sysop.raw)
        write_all(self.sysop.master, command.encode() + b'\r')
        self.wait_for(lambda: PROMPT.encode() in self.sysop.raw[mark + len(command):],
                      'the prompt after %r' % command)
        out = self.sysop.raw[mark:].decode('utf-8', 'replace')
        return out.split('\n', 1)[1].rsplit(PROMPT, 1)[0] if '\n' in out else ''

    def modes(self):
        """The terminal's modes as `stty -g` gives them."""
        found = re.search(r'[0-9a-f]+(?::[0-9a-f]+){20,}', self.run('stty -g'))
        assert found, self.sysop.text()
        return found.group(0)

    def wait_caller(self, n, text):
        caller = self.callers[n]
        self.wait_for(lambda: text in caller.text(), '%r on %s' % (text, caller.name))

    def send(self, n, data):
        write_all(self.callers[n].master, data.encode('cp437'))

    def hang_up(self, n):
        os.close(self.callers[n].master)
        self.callers[n].master = None

    def close(self):
        if self.shell.poll() is None:
            os.killpg(self.shell.pid, 9)
            self.shell.wait()
        for pid in self.watched:
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        super().close()


def process_state(pid):
    """The state letter /proc gives process `pid` ('T' stopped), or None."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0]
    except OSError:
        return None


class ConsoleTest(unittest.TestCase):

    def setUp(self):
        self.games = []
        self.term = None

    def tearDown(self):
        if self.term:
            self.term.close()
        for game in self.games:
            game.remove()

    def game(self, name, node):
        game = new_game(door_sys(port='COM%d:' % node, name=name, lines={4: str(node)}))
        self.games.append(game)
        return game

    def play_to_the_name_prompt(self, n):
        """The caller of node n + 1 goes from the title to enrolment's name."""
        t = self.term
        t.wait_caller(n, 'Press (ENTER) to Continue')
        for answer, question in (('\r', 'game background (Y/n)?'),
                                 ('n', 'instructions (Y/n)?'),
                                 ('n', 'still want to play (Y/n)?'),
                                 ('y', 'What name shall you be known by')):
            t.send(n, answer)
            t.wait_caller(n, question)

    def test_a_background_job_plays_and_is_never_stopped(self):
        game = self.game('JOHN DOE', 1)
        t = self.term = Terminal(game.path)
        # With "tostop" even a write from the background stops the writer.
        t.run('stty tostop')
        before = t.modes()
        door = int(re.search(r'DOOR=(\d+)', t.run('"$DV_BIN/dvgame" DV.CFG & echo DOOR=$!'))
                   .group(1))
        t.watched.append(door)
        self.play_to_the_name_prompt(0)
        t.send(0, 'Zeus\r')
        t.wait_caller(0, 'Zeus')
        self.assertIn(process_state(door), ('S', 'R'))  # waiting for the caller
        # The shell stays the sysop's, and the door drew nothing on it.
        self.assertNotIn('Deivarra', t.sysop.text())
        self.assertIn('ok', t.run('echo ok'))
        t.hang_up(0)
        t.wait_for(lambda: process_state(door) in (None, 'Z'), 'the door to end')
        t.watched.remove(door)
        self.assertEqual(t.modes(), before)
        self.assertIn('01-15-93', game.get('DOOR.SYS').decode('cp437'))  # written back

    def test_two_doors_in_the_foreground_one_draws(self):
        games = [self.game('JOHN DOE', 1), self.game('MARY ROE', 2)]
        t = self.term = Terminal(games[0].path, callers=2)
        before = t.modes()
        # A board in the foreground starts each node's door on its terminal.
        mark = len(t.sysop.raw)
        write_all(t.sysop.master, (
            'sh -c \'cd %s && "$DV_BIN/dvgame" DV.CFG & cd %s && "$DV_BIN/dvgame" DV.CFG & wait\''
            '\r' % (games[0].path, games[1].path)).encode())
        for n in (0, 1):
            t.wait_caller(n, 'Press (ENTER) to Continue')
        self.play_to_the_name_prompt(0)
        self.play_to_the_name_prompt(1)
        drawn = t.sysop.raw[mark:].decode('utf-8', 'replace')
        shown = [name for name in ('JOHN DOE', 'MARY ROE') if name in drawn]
        self.assertEqual(len(shown), 1, t.sysop.text())
        t.hang_up(0)
        t.hang_up(1)
        t.wait_for(lambda: PROMPT.encode() in t.sysop.raw[mark:] and
                   t.sysop.raw.rstrip().endswith(PROMPT.strip().encode()),
                   'the board to end')
        self.assertEqual(t.modes(), before)

    def test_the_sysop_can_switch_the_screen_off(self):
        for how, env, line7 in (('DV_LOCAL=0', {'DV_LOCAL': '0'}, ''),
                                ('HEADLESS', {}, 'utf8 HEADLESS')):
            with self.subTest(how):
                game = self.game('JOHN DOE', 1)
                if line7:
                    cfg = game.get('DV.CFG').decode('cp437')
                    game.put('DV.CFG', cfg + '\r\n\r\n%s\r\n' % line7)
                door = Door(['DV.CFG'], game.path, env=env, ansi_terminal=True, fast=True)
                try:
                    door.wait_text(door.caller, 'Press (ENTER) to Continue')
                    door.hang_up()
                    door.wait_exit()
                    # Nothing drawn: at most the sysop's error lines.
                    lines = [l for l in door.sysop.raw.split(b'\r\n') if l]
                    self.assertTrue(all(l.startswith(b'dvgame: ') for l in lines), lines)
                finally:
                    door.close()


if __name__ == '__main__':
    unittest.main()
