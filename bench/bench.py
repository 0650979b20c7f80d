#!/usr/bin/python3
"""Measures dvgame and dvconfig as whole processes on ptys and prints a table.

One run measures, side by side:
  - the CPU an idle session at the command menu takes over a window, against
    a reference program that polls its line without pause;
  - keystroke-to-echo latency at the god-name prompt of enrolment;
  - start-up to the caller's first byte and to the title screen, and the
    player-file rewrite with 98 gods and 500 letters, without the game's own
    pauses: each is the span between two moments bytes reach the caller, less
    the nominal length of the one pause inside it (the title runs go under
    faketime as well, which shortens that pause a thousandfold);
  - what a dvgame session costs on its own (its private dirty memory, from
    /proc/PID/smaps_rollup) at points of a whole session, and its peak
    resident memory (VmHWM), for this build and a fully static one; the peak
    resident memory of dvconfig;
  - how often an idle session wakes;
  - many sessions idle at the menu at once, their total CPU over the window.

Every session is a dvgame process with the caller's pty named in DV_COM1 and a
second pty as the sysop's terminal, in a temporary game directory that
dvconfig initialised. No figure here is a test: nothing asserts a time.
"""
import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import termios
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'e2e'))
import harness  # noqa: E402  (the end-to-end tests' harness: ptys, processes, reads)
from harness import Side, pump  # noqa: E402
CLK_TCK = os.sysconf('SC_CLK_TCK')
MENU = b'What do you wish to do? '
PRESS = b'Press'  # every continue prompt, ANSI or plain
GODS = 98
LETTERS = 500
LEAGUE_BOARDS = 50


class BenchError(Exception):
    pass


def pause_ms(seconds):
    """How long the door's pause of `seconds` lasts: 18 PC timer ticks each."""
    return seconds * 18 * 1000 * 65536 / 1193182


# ---------------------------------------------------------------- processes

def cpu_seconds(pid):
    """(utime + stime, time on the CPU from schedstat) of `pid`, in seconds."""
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    ticks = (int(fields[11]) + int(fields[12])) / CLK_TCK
    try:
        with open('/proc/%d/schedstat' % pid) as f:
            ran = int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        ran = None
    return ticks, ran


def vm_hwm_kb(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    raise BenchError('no VmHWM for %d' % pid)


def status_field(pid, name):
    """A number field of /proc/PID/status (the kB figures without their unit)."""
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith(name + ':'):
                return int(line.split()[1])
    raise BenchError('no %s for %d' % (name, pid))


def private_dirty_kb(pid):
    """What the process costs on its own: its private dirty pages, from
    /proc/PID/smaps_rollup."""
    with open('/proc/%d/smaps_rollup' % pid) as f:
        for line in f:
            if line.startswith('Private_Dirty:'):
                return int(line.split()[1])
    raise BenchError('no Private_Dirty for %d' % pid)


def load_average():
    with open('/proc/loadavg') as f:
        return ' '.join(f.read().split()[:3])


class Door(harness.Door):
    """One dvgame process with a caller and a sysop terminal, run as the
    end-to-end tests run it. Every read of the caller's bytes keeps the time
    it arrived; `find` looks for a text after the last one found. The ANSI
    query is answered at once, as a terminal would."""

    def __init__(self, bin_dir, args, cwd, speed=None, env=None):
        super().__init__(args, cwd, ansi_terminal=True, bin_dir=bin_dir, env=env,
                         speed=speed if speed and speed > 1 else None)

    @property
    def out(self):
        return self.caller.raw

    def arrival(self, index):
        """When the byte at `index` of the caller's output arrived."""
        return self.caller.arrival(index)

    def find(self, text):
        """The arrival time of `text` after the last text found, or None."""
        hit = self.caller.next_text(text)
        return hit[1] if hit else None

    def first_of(self, texts):
        """The earliest of `texts` after the mark: (text, arrival) or None."""
        return self.caller.next_text(*texts)


def expect(door, text, deadline=60, others=()):
    """Waits for `text` on the caller's side; its arrival time."""
    end = time.monotonic() + deadline
    ended = False
    while True:
        t = door.find(text)
        if t is not None:
            return t
        if time.monotonic() > end or ended:
            tail = bytes(door.out[-300:]).decode('cp437')
            raise BenchError('%r never came (exit %s); the caller saw last:\n%s'
                             % (text, door.proc.poll(), tail))
        ended = door.proc.poll() is not None  # one more read after the end
        pump([door] + list(others), 0.5)


def drive(doors, answers, until, deadline=120):
    """Answers the prompts in `answers` (text -> reply) on every door until
    each shows `until`; the time each did."""
    texts = list(answers) + [until]
    reached = {}
    end = time.monotonic() + deadline
    while len(reached) < len(doors):
        for d in doors:
            while d not in reached:
                hit = d.first_of(texts)
                if hit is None:
                    break
                if hit[0] == until:
                    reached[d] = hit[1]
                else:
                    d.send(answers[hit[0]])
        if len(reached) == len(doors):
            break
        if time.monotonic() > end:
            d = next(d for d in doors if d not in reached)
            raise BenchError('%r never came (exit %s); the caller saw last:\n%s'
                             % (until, d.proc.poll(), bytes(d.out[-300:]).decode('cp437')))
        pump(doors, 0.5)
    return [reached[d] for d in doors]


# Prompts on the way to the menu of a known god: the continue prompts and, if
# a letter waits, the question whether to delete it.
TO_MENU = {PRESS: b'\r', b'Delete this message': b'N'}
# A newcomer's way to the god-name prompt.
TO_NAME = {PRESS: b'\r', b'background (Y/n)? ': b'N', b'instructions (Y/n)? ': b'N',
           b'still want to play (Y/n)?': b'Y'}
NAME_PROMPT = b'What name shall you be known by (30 max)? '


def log_in(door):
    """From the title's continue prompt to the menu of a god without letters:
    the reading of the letters, and their rewrite with the menu after it."""
    door.send(b'\r')
    asked = expect(door, b'Checking for messages to you . . .')
    checked = expect(door, b'No messages for you today!')
    expect(door, PRESS)
    pressed = time.monotonic()
    door.send(b'\r')
    return checked - asked, expect(door, MENU) - pressed


def quit_session(door, at_last_prompt=None):
    """Quits from the menu through the rewrite and the top-ten list; the
    player-file rewrite and the top-ten work, each in seconds. The rewrite is
    the span from the line that announces it to the first dot after it, less
    the one-second pause that comes before that dot."""
    door.send(b'Q')
    expect(door, b'return to the BBS (Y/n)? ')
    door.send(b'Y')
    told = expect(door, b'Re-Indexing the User Database - Please Wait.')
    dot = expect(door, b'.')
    rewrite = dot - told - pause_ms(1) / 1000
    expect(door, b'User database re-written.')
    expect(door, PRESS)
    pressed = time.monotonic()
    door.send(b'\r')
    asked = expect(door, b'Top Ten List?')
    top_ten = asked - pressed
    door.send(b'Y')
    expect(door, PRESS)
    if at_last_prompt:
        at_last_prompt()
    door.send(b'\r')
    end = time.monotonic() + 60
    while door.proc.poll() is None and time.monotonic() < end:
        pump([door], 0.2)
    if door.proc.poll() is None:
        raise BenchError('the session did not end after the top-ten list')
    return rewrite, top_ten


# --------------------------------------------------------------- game files

class EchoFloor:
    """bench/echo_floor.c on a pty of its own: the least a program can do to
    echo a key. Pumped like a door."""

    def __init__(self, exe):
        self.caller = Side('floor', 'cp437')
        self.proc = subprocess.Popen([exe, self.caller.path])
        # Its first read is under way once it has made the pty raw.
        end = time.monotonic() + 10
        while time.monotonic() < end:
            if not termios.tcgetattr(self.caller.slave)[3] & termios.ICANON:
                break
            time.sleep(0.01)

    def sides(self):
        return [self.caller]

    def answer_position_queries(self):
        pass

    def find(self, text):
        hit = self.caller.next_text(text)
        return hit[1] if hit else None

    def send(self, data):
        harness.write_all(self.caller.master, data)

    @property
    def out(self):
        return self.caller.raw

    def close(self):
        self.proc.kill()
        self.proc.wait()
        self.caller.close()


def echo_delays(program, keys, expect_echo, gap=0.002):
    """Seconds from each of `keys` keystrokes (an "x" and a Backspace in turn)
    to the arrival of its echo. Keys follow each other `gap` seconds after
    the echo, as a fast typist's would: what the program does after an echo
    (the door draws the sysop's screen then) is not counted against the
    next key."""
    program.caller.mark = len(program.caller.raw)
    delays = []
    for k in range(keys):
        key, echo = (b'x', b'x') if k % 2 == 0 else (b'\x08', b'\x08 \x08')
        sent = time.monotonic()
        program.send(key)
        delays.append(expect_echo(program, echo) - sent)
        end = time.monotonic() + gap
        while time.monotonic() < end:
            pump([program], max(0.0, end - time.monotonic()))
    return delays


def percentile(sorted_values, share):
    return sorted_values[min(len(sorted_values) - 1,
                             max(0, int(round(share * len(sorted_values))) - 1))]


def strace_calls(pid, action):
    """The system calls process `pid` (and its threads) makes while
    `action()` runs, counted by strace: {name: calls}."""
    out = tempfile.mktemp(prefix='dv-strace-')
    tracer = subprocess.Popen(['strace', '-f', '-c', '-o', out, '-p', str(pid)],
                              stderr=subprocess.DEVNULL)
    time.sleep(0.5)  # attached
    try:
        action()
    finally:
        tracer.send_signal(signal.SIGINT)
        tracer.wait(timeout=30)
    calls = {}
    with open(out) as f:
        for line in f:
            fields = line.split()
            # % time, seconds, usecs/call, calls, [errors], name
            if len(fields) >= 5 and fields[-1] not in ('total', 'syscall') \
                    and fields[3].isdigit():
                calls[fields[-1]] = int(fields[3])
    os.remove(out)
    return calls


def crlf(lines):
    return ('\r\n'.join(lines) + '\r\n').encode('cp437')


def caller_name(n):
    return 'Bench Caller %02d' % n


def god_name(n):
    return 'God %02d' % n


def players_file(gods):
    lines = []
    for n in range(1, gods + 1):
        lines += [god_name(n), caller_name(n), ' %d' % (1000 + 37 * n), ' %d' % (1 + n % 25),
                  ' 5', ' 5', 'None', 'None', '', 'Followers of %s' % god_name(n),
                  ' 1', ' 1', ' 1']
    return crlf(lines)


def messages_file(letters, gods, callers):
    # Every letter goes to a god no bench caller plays, so that logins reach
    # the menu without reading letters; the base is still read and written
    # whole wherever the game does so.
    addressees = list(range(callers + 1, gods + 1)) or [gods]
    lines = []
    for k in range(letters):
        lines += [god_name(1 + k % gods), god_name(addressees[k % len(addressees)])]
        lines += ['Letter %d, line %d: the heavens are wide and the night is long.' % (k, i)
                  for i in range(1, 6)]
    return crlf(lines)


def door_sys(node, name):
    with open(os.path.join(ROOT, 'tests/fixtures/dropfiles/DOOR.SYS'), 'rb') as f:
        lines = f.read().decode('cp437').split('\r\n')[:52]
    lines[0] = 'COM1:'
    lines[3] = str(node)
    lines[9] = name
    lines[18] = '999'  # minutes left: runs at faketime speed eat minutes fast
    lines[43] = ''  # no logon time: the door takes the time it starts
    return crlf(lines)


def add_nodes(game, count):
    """Nodes 1..count: node<n>/DOOR.SYS for caller n and node<n>/DV.CFG;
    the DV.CFG paths, absolute."""
    cfgs = []
    for n in range(1, count + 1):
        node = os.path.join(game, 'node%d' % n)
        os.makedirs(node, exist_ok=True)
        drop = os.path.join(node, 'DOOR.SYS')
        with open(drop, 'wb') as f:
            f.write(door_sys(n, caller_name(n)))
        cfg = os.path.join(node, 'DV.CFG')
        with open(cfg, 'wb') as f:
            f.write(crlf([drop, 'Bench BBS', 'Bench', 'Sysop']))
        cfgs.append(cfg)
    return cfgs


class Utility:
    """dvconfig reading its answers from a pipe, its output read from another."""

    def __init__(self, bin_dir, cwd):
        self.proc = subprocess.Popen([os.path.join(bin_dir, 'dvconfig')], cwd=cwd,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        os.set_blocking(self.proc.stdout.fileno(), False)
        self.out = b''

    def type(self, answers):
        self.proc.stdin.write(answers)
        self.proc.stdin.flush()

    def wait_for(self, text, count, deadline=60):
        """Waits until `text` has appeared `count` times in all."""
        end = time.monotonic() + deadline
        while self.out.count(text) < count:
            if time.monotonic() > end or self.proc.poll() is not None:
                raise BenchError('dvconfig never showed %r %d times:\n%s'
                                 % (text, count, self.out[-500:].decode('cp437')))
            select.select([self.proc.stdout], [], [], 0.2)
            try:
                self.out += os.read(self.proc.stdout.fileno(), 65536)
            except BlockingIOError:
                pass

    def finish(self):
        self.type(b'Q\n')
        self.proc.stdin.close()
        end = time.monotonic() + 30
        while time.monotonic() < end:  # read to the end, so no write meets a closed pipe
            select.select([self.proc.stdout], [], [], 0.2)
            try:
                data = os.read(self.proc.stdout.fileno(), 65536)
            except BlockingIOError:
                continue
            if not data:
                break
            self.out += data
        self.proc.stdout.close()
        return self.proc.wait(timeout=30)


def run_utility(bin_dir, cwd, answers, menus):
    """Runs dvconfig with `answers` until its menu has shown `menus` times;
    its VmHWM there, in kB, before it quits."""
    u = Utility(bin_dir, cwd)
    try:
        u.type(answers)
        u.wait_for(b'Your selection', menus)
        peak = vm_hwm_kb(u.proc.pid)
        if u.finish() != 0:
            raise BenchError('dvconfig ended with %s' % u.proc.returncode)
        return peak, u.out
    finally:
        if u.proc.poll() is None:
            u.proc.kill()
            u.proc.wait()


# -------------------------------------------------------------- measurements

class Bench:
    def __init__(self, args):
        self.a = args
        self.root = tempfile.mkdtemp(prefix='dv-bench-')
        self.rows = []  # (what, figure)

    def row(self, what, figure):
        self.rows.append((what, figure))
        print('  %-44s %s' % (what, figure), flush=True)

    def fresh_game(self):
        """A game directory initialised by dvconfig; its VmHWM doing it."""
        game = os.path.join(self.root, 'fresh')
        os.makedirs(game)
        peak, _ = run_utility(self.a.bin, game, b'\n5\nY\n\n', 2)
        for name in ('HEAVENS.DOC', 'PLAYER.DOC'):
            src = os.path.join(ROOT, 'data', name)
            if os.path.exists(src):
                shutil.copy(src, game)
        self.fresh = game
        return peak

    def game_copy(self, name, full):
        """A copy of the fresh game; `full` gives it 98 gods and 500 letters."""
        game = os.path.join(self.root, name)
        shutil.copytree(self.fresh, game)
        if full:
            with open(os.path.join(game, 'USERS.DAT'), 'wb') as f:
                f.write(players_file(GODS))
            with open(os.path.join(game, 'MESSAGES.DAT'), 'wb') as f:
                f.write(messages_file(LETTERS, GODS, max(self.a.sessions, 1)))
        return game

    def reference_loop(self):
        """Starts the busy-polling reference on a pty of its own."""
        line = Side('reference', 'cp437')
        exe = os.path.join(self.root, 'busy_poll')
        cc = shutil.which('cc')
        if cc and not os.path.exists(exe):
            subprocess.run([cc, '-O2', '-o', exe, os.path.join(ROOT, 'bench', 'busy_poll.c')],
                           check=True)
        if cc:
            cmd = [exe, line.path]
            kind = 'C'
        else:
            cmd = [sys.executable, '-c',
                   'import os,sys\nfd=os.open(sys.argv[1],os.O_RDWR|os.O_NOCTTY|os.O_NONBLOCK)\n'
                   'while True:\n try: os.read(fd,1)\n except BlockingIOError: pass\n',
                   line.path]
            kind = 'Python'
        return subprocess.Popen(cmd), line, kind

    def window(self, pids, seconds, doors=()):
        """CPU each of `pids` took over `seconds`, both ways of counting, and
        how often each woke: the times it gave up the CPU of its own accord
        (voluntary_ctxt_switches), which an idle process does once per wait."""
        before = [cpu_seconds(p) for p in pids]
        slept = [status_field(p, 'voluntary_ctxt_switches') for p in pids]
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            pump(list(doors), min(1.0, end - time.monotonic()))
        after = [cpu_seconds(p) for p in pids]
        wakes = [status_field(p, 'voluntary_ctxt_switches') - w for p, w in zip(pids, slept)]
        ticks = [a[0] - b[0] for a, b in zip(after, before)]
        ran = [a[1] - b[1] if a[1] is not None else None for a, b in zip(after, before)]
        return ticks, ran, wakes

    def idle(self):
        a = self.a
        game = self.game_copy('idle', True)
        cfg = add_nodes(game, 1)[0]
        door = Door(a.bin, [cfg], game)
        try:
            drive([door], TO_MENU, MENU)
            pump([door], 2.0)
            ref, line, kind = self.reference_loop()
            try:
                time.sleep(0.5)
                ticks, ran, wakes = self.window([door.door_pid(), ref.pid], a.seconds, [door])
            finally:
                ref.kill()
                ref.wait()
                line.close()
            self.row('idle CPU at the menu, %d s' % a.seconds,
                     '%.3f s (utime+stime), %s s on CPU' % (ticks[0], fmt(ran[0], '%.4f')))
            self.row('idle wake-ups at the menu', '%d in %d s (%.1f a minute)'
                     % (wakes[0], a.seconds, wakes[0] * 60.0 / a.seconds))
            self.row('reference busy-polling loop (%s), %d s' % (kind, a.seconds),
                     '%.2f s (utime+stime), %.0f%% of one core'
                     % (ticks[1], 100 * ticks[1] / a.seconds))
            if ran[0] is not None and ran[1]:
                ratio = ran[0] / ran[1]
            else:
                ratio = ticks[0] / ticks[1] if ticks[1] else float('nan')
            self.row('idle session / reference', '%.6f (1 : %s)'
                     % (ratio, '%.0f' % (1 / ratio) if ratio > 0 else 'inf'))
        finally:
            door.close()

    def session_memory(self, bin_dir, build):
        """A whole session in the full game: the private dirty memory at the
        title, after the letters are read, at the menu and at the last
        prompt; its highest value sampled as fast as the script can read it
        from the title to the menu (the letter check's reading and rewrite);
        and the peak resident size."""
        game = self.game_copy('memory-' + build.split()[0], True)
        cfg = add_nodes(game, 1)[0]
        door = Door(bin_dir, [cfg], game)
        try:
            expect(door, PRESS)
            pump([door], 0.5)
            pid = door.door_pid()
            points = {'title': private_dirty_kb(pid)}
            peak = [points['title']]
            sampling = [True]

            def sample():
                while sampling[0]:
                    try:
                        peak[0] = max(peak[0], private_dirty_kb(pid))
                    except (OSError, BenchError):
                        return

            sampler = threading.Thread(target=sample)
            sampler.start()
            try:
                door.send(b'\r')
                expect(door, b'No messages for you today!')
                pump([door], 0.3)
                points['letters'] = private_dirty_kb(pid)
                expect(door, PRESS)
                door.send(b'\r')
                expect(door, MENU)
                pump([door], 0.5)
            finally:
                sampling[0] = False
                sampler.join()
            points['menu'] = private_dirty_kb(pid)
            hwm = {}

            def at_end():
                points['end'] = private_dirty_kb(pid)
                hwm['kb'] = vm_hwm_kb(pid)

            quit_session(door, at_last_prompt=at_end)
        finally:
            door.close()
        self.row('dvgame (%s) private dirty: title, letters, menu, end' % build,
                 '%d, %d, %d, %d kB' % (points['title'], points['letters'], points['menu'],
                                        points['end']))
        self.row('  highest sampled over the letter check', '%d kB' % peak[0])
        self.row('  VmHWM over the whole session', '%d kB' % hwm['kb'])

    def latency(self):
        """Echo at the god-name prompt with the sysop's screen on (his pty read
        as his terminal program would) and with DV_LOCAL=0, against the floor:
        a C program that only echoes its own pty. Keys go to each in turn, in
        blocks, so that all three see the same load. Then the system calls of
        each per key."""
        a = self.a
        game = self.game_copy('latency', False)
        cfgs = add_nodes(game, 2)
        door = Door(a.bin, [cfgs[0]], game)
        bare = Door(a.bin, [cfgs[1]], game, env={'DV_LOCAL': '0'})
        floor = EchoFloor(self.compiled('echo_floor'))
        try:
            drive([door, bare], TO_NAME, NAME_PROMPT)
            pump([door, bare], 0.5)
            delays = ([], [], [])
            blocks = 8
            for b in range(blocks):
                keys = max(2, a.keys // blocks // 2 * 2)
                for k, program in enumerate((door, bare, floor)):
                    delays[k].extend(
                        echo_delays(program, keys, lambda p, e: expect(p, e, deadline=10)))
            stats = []
            for d in delays:
                d.sort()
                stats.append((statistics.median(d), percentile(d, 0.99), d[-1]))
            f50, f99, _ = stats[2]
            for (what, (m, p99, top)) in zip(('keystroke to echo, %d keys, sysop screen on'
                                              % len(delays[0]),
                                              '  the same with DV_LOCAL=0',
                                              '  the floor: a C program echoing its pty'),
                                             stats):
                self.row(what, 'median %.3f ms, 99th percentile %.3f ms, max %.2f ms'
                         % (1000 * m, 1000 * p99, 1000 * top))
            self.row('  echo / floor, screen on', 'median %.2fx, 99th percentile %.2fx'
                     % (stats[0][0] / f50, stats[0][1] / f99))
            self.row('  echo / floor, DV_LOCAL=0', 'median %.2fx, 99th percentile %.2fx'
                     % (stats[1][0] / f50, stats[1][1] / f99))
            if shutil.which('strace'):
                keys = 200
                per = []
                for program, pid in ((door, door.door_pid()), (floor, floor.proc.pid)):
                    calls = strace_calls(pid, lambda: echo_delays(
                        program, keys, lambda p, e: expect(p, e, deadline=10)))
                    per.append((sum(calls.values()) / keys, calls))
                top = sorted(per[0][1].items(), key=lambda kv: -kv[1])[:6]
                self.row('system calls per echoed key (strace -c)', '%.1f (floor %.1f)'
                         % (per[0][0], per[1][0]))
                self.row('  the most made, per key', ', '.join(
                    '%s %.1f' % (name, n / keys) for name, n in top))
            else:
                self.row('system calls per echoed key', 'n/a (no strace)')
        finally:
            door.close()
            bare.close()
            floor.close()

    def screen_cost(self):
        """A long text shown to a newcomer (the instructions, made ten times
        their length), with the sysop's screen on and with DV_LOCAL=0: the
        bytes each terminal receives and the door's CPU for it."""
        a = self.a
        game = self.game_copy('screen', False)
        with open(os.path.join(ROOT, 'data', 'PLAYER.DOC'), 'rb') as f:
            doc = f.read()
        with open(os.path.join(game, 'PLAYER.DOC'), 'wb') as f:
            f.write(doc * 10)
        cfg = add_nodes(game, 1)[0]
        results = {}
        for label, env in (('on', None), ('off', {'DV_LOCAL': '0'})):
            door = Door(a.bin, [cfg], game, env=env)
            try:
                drive([door], {PRESS: b'\r', b'background (Y/n)? ': b'N'},
                      b'instructions (Y/n)? ')
                pump([door], 0.5)
                caller0, sysop0 = len(door.caller.raw), len(door.sysop.raw)
                cpu0 = cpu_seconds(door.door_pid())
                door.send(b'Y')
                drive([door], {b') to Continue': b'\r'}, b'still want to play (Y/n)?')
                pump([door], 0.3)
                cpu1 = cpu_seconds(door.door_pid())
                results[label] = (len(door.caller.raw) - caller0, len(door.sysop.raw) - sysop0,
                                  cpu1[1] - cpu0[1] if cpu1[1] is not None else cpu1[0] - cpu0[0])
            finally:
                door.close()
        caller, sysop, cpu = results['on']
        self.row('a long text shown (%d bytes), sysop screen on' % len(doc * 10),
                 'caller %d bytes, sysop %d bytes (%.2f per caller byte), door CPU %.3f s'
                 % (caller, sysop, sysop / caller, cpu))
        self.row('  the same with DV_LOCAL=0', 'caller %d bytes, door CPU %.3f s'
                 % (results['off'][0], results['off'][2]))

    def compiled(self, name):
        """bench/NAME.c built into the bench's directory."""
        exe = os.path.join(self.root, name)
        if not os.path.exists(exe):
            subprocess.run([shutil.which('cc') or 'cc', '-O2', '-o', exe,
                            os.path.join(ROOT, 'bench', name + '.c')], check=True)
        return exe

    def startup(self):
        a = self.a
        game = self.game_copy('startup', True)
        cfg = add_nodes(game, 1)[0]
        first, title = [], []
        for _ in range(a.runs):
            door = Door(a.bin, [cfg], game)
            try:
                while not door.out:
                    if time.monotonic() - door.started > 30:
                        raise BenchError('no byte from the door')
                    pump([door], 0.5)
                first.append(door.arrival(0) - door.started)
            finally:
                door.close()
            door = Door(a.bin, [cfg], game, speed=a.speed)
            try:
                shown = expect(door, b'DEIVARRA', 30)
                title.append(shown - door.started - pause_ms(2) / 1000 / a.speed)
            finally:
                door.close()
        self.row('start-up to the first byte to the caller', ms_stats(first))
        self.row('start-up to the title (faketime x%d)' % a.speed, ms_stats(title))

    def startup_crowded(self):
        """Start-up to the first byte with the drop file in a node directory
        of 20,000 other entries, against one that holds only the drop file;
        the drop file lower-case, as boards write it, and DV.CFG naming it so.
        Runs alternate, so both see the same load."""
        a = self.a
        game = self.game_copy('crowded', True)
        cfgs = []
        for label, others in (('empty', 0), ('crowded', 20000)):
            node = os.path.join(game, label)
            os.makedirs(node)
            for k in range(others):
                open(os.path.join(node, 'msg%05d.tmp' % k), 'wb').close()
            drop = os.path.join(node, 'door.sys')
            with open(drop, 'wb') as f:
                f.write(door_sys(1, caller_name(1)))
            cfg = os.path.join(node, 'DV.CFG')
            with open(cfg, 'wb') as f:
                f.write(crlf([drop, 'Bench BBS', 'Bench', 'Sysop']))
            cfgs.append(cfg)
        spans = ([], [])
        for _ in range(max(a.runs, 5)):
            for k, cfg in enumerate(cfgs):
                door = Door(a.bin, [cfg], game)
                try:
                    while not door.out:
                        if time.monotonic() - door.started > 30:
                            raise BenchError('no byte from the door')
                        pump([door], 0.5)
                    spans[k].append(door.arrival(0) - door.started)
                finally:
                    door.close()
        self.row('start-up, drop file alone in its directory', ms_stats(spans[0]))
        self.row('  among 20,000 entries', ms_stats(spans[1]))
        self.row('  crowded / alone', '%.2fx (medians)'
                 % (statistics.median(spans[1]) / statistics.median(spans[0])))

    def rewrite(self):
        """Sessions on copies of the full game reach the menu together, then
        quit one after another, so that no two rewrites meet at the disk."""
        a = self.a
        doors = []
        try:
            for k in range(a.runs):
                game = self.game_copy('rewrite%d' % k, True)
                doors.append(Door(a.bin, [add_nodes(game, 1)[0]], game))
            drive(doors, {}, PRESS)  # all wait at the title's continue prompt
            checks = [log_in(d) for d in doors]
            spans, bare = [], []
            for d in doors:
                spans.append(quit_session(d))
                # The disk is shared: time the bare file work at the same moment.
                bare += bare_replace(self.root, len(players_file(GODS)), 1)
        finally:
            for d in doors:
                d.close()
        self.one_rewrite = statistics.median([s[0] for s in spans])
        self.row('player-file rewrite, %d gods, %d letters' % (GODS, LETTERS),
                 ms_stats([s[0] for s in spans]))
        self.row('  a bare write, fsync and rename of as many bytes', ms_stats(bare))
        self.row('top-ten list and bulletins after it', ms_stats([s[1] for s in spans]))
        self.row('letter check at login: reading %d letters' % LETTERS,
                 ms_stats([c[0] for c in checks]))
        self.row('  then rewriting them and showing the menu', ms_stats([c[1] for c in checks]))

    def quit_together(self):
        """Sessions on every node of one game quit at the same moment: the
        span from the first "Re-Indexing ..." to the last session's first dot
        after it, less the one-second pause before each dot, against as many
        times one rewrite alone (the median of the rewrite step)."""
        a = self.a
        count = a.sessions
        game = self.game_copy('together', True)
        doors = []
        try:
            for cfg in add_nodes(game, count):
                doors.append(Door(a.bin, [cfg], game))
            drive(doors, TO_MENU, MENU, deadline=300)
            pump(doors, 1.0)
            for d in doors:
                d.send(b'Q')
            drive(doors, {}, b'return to the BBS (Y/n)? ')
            pump(doors, 0.5)
            for d in doors:
                d.send(b'Y')
            told = drive(doors, {}, b'Re-Indexing the User Database - Please Wait.', deadline=120)
            dots = drive(doors, {}, b'.', deadline=120)
        finally:
            for d in doors:
                d.close()
        span = max(dots) - min(told) - pause_ms(1) / 1000
        one = getattr(self, 'one_rewrite', None)
        self.row('%d sessions quitting at once, all rewrites' % count, '%.2f ms' % (1000 * span))
        if one:
            self.row('  against %d x one rewrite (%.2f ms)' % (count, 1000 * one),
                     '%.2fx' % (span / (count * one)))

    def utility_memory(self, init_kb):
        game = self.game_copy('maint', True)
        peak, out = run_utility(self.a.bin, game, b'4\nY\n\n', 2)
        if b'maintenance complete' not in out:
            raise BenchError('message maintenance did not run:\n%s' % out[-500:].decode('cp437'))
        self.row('dvconfig VmHWM, initialising a game', '%d kB' % init_kb)
        self.row('dvconfig VmHWM, maintaining %d letters' % LETTERS, '%d kB' % peak)

    def many(self):
        a = self.a
        game = self.game_copy('many', True)
        cfgs = add_nodes(game, a.sessions)
        doors = []
        try:
            for cfg in cfgs:
                doors.append(Door(a.bin, [cfg], game))
            drive(doors, TO_MENU, MENU, deadline=300)
            pump(doors, 2.0)
            ticks, ran, wakes = self.window([d.door_pid() for d in doors], a.seconds, doors)
            total_ran = sum(ran) if None not in ran else None
            self.row('%d sessions idle at the menu, %d s' % (a.sessions, a.seconds),
                     'total %.3f s (utime+stime), %s s on CPU, %.4f%% of one core'
                     % (sum(ticks), fmt(total_ran, '%.4f'),
                        100 * (total_ran if total_ran is not None else sum(ticks)) / a.seconds))
            self.row('  their wake-ups', '%.1f a minute each (%d in all)'
                     % (sum(wakes) * 60.0 / a.seconds / len(doors), sum(wakes)))
        finally:
            for d in doors:
                d.close()

    def league_of(self, boards, hub=False):
        """A league of HOME (its coordinator, a hub when `hub`) and `boards`
        other boards, each with 98 gods and two letters for HOME waiting:
        each board's packet made by its own send, signed with its own key.
        Returns HOME's game directory, its inbound directory, the directory
        of the packets and their names, and HOME's link directories."""
        a = self.a
        root = os.path.join(self.root, 'league-%d%s' % (boards, '-hub' if hub else ''))
        home = os.path.join(root, 'HOME')
        inbound = os.path.join(root, 'inbound')
        fresh = os.path.join(root, 'packets')
        os.makedirs(inbound)
        os.makedirs(fresh)
        shutil.copytree(self.fresh, home)
        users = players_file(GODS)
        with open(os.path.join(home, 'USERS.DAT'), 'wb') as f:
            f.write(users)
        home_key = league_out(a.bin, home, 'keygen')
        names, keys, link_dirs = [], [], []
        for n in range(1, boards + 1):
            board = 'B%04d' % n
            game = os.path.join(root, board)
            os.makedirs(os.path.join(game, 'in'))
            link_dirs.append(os.path.join(root, 'to_' + board))
            os.makedirs(link_dirs[-1])
            names.append(board)
            with open(os.path.join(game, 'USERS.DAT'), 'wb') as f:
                f.write(users)
            with open(os.path.join(game, 'LEAGUE.CFG'), 'wb') as f:
                f.write(crlf(['Bench League', board, os.path.join(game, 'in'), 'HOME ' + fresh,
                              'COORDINATOR ' + home_key]))
            keys.append(league_out(a.bin, game, 'keygen'))
        with open(os.path.join(home, 'LEAGUE.CFG'), 'wb') as f:
            f.write(crlf(['Bench League', 'HOME', inbound, 'COORDINATOR ' + home_key]
                         + ['%s %s' % (b, d) for b, d in zip(names, link_dirs)]))
        with open(os.path.join(home, 'boards.txt'), 'w') as f:
            f.write('HOME %s%s\n' % (home_key, ' HUB' if hub else ''))
            for board, key in zip(names, keys):
                f.write('%s %s\n' % (board, key))
        league_run(a.bin, home, 'boards', 'boards.txt')
        for d in link_dirs:
            for name in os.listdir(d):
                os.remove(os.path.join(d, name))
        for n, board in enumerate(names, start=1):
            game = os.path.join(root, board)
            # The coordinator's list as each board would have received it.
            shutil.copy(os.path.join(home, 'LEAGUE.LST'), game)
            letters = []
            for k in (1, 2):
                letters += ['LETTER %s@HOME' % god_name(k), 'SENDER ' + god_name(n % GODS + 1)]
                letters += ['LINE Letter %d from %s, line %d.' % (k, board, i)
                            for i in range(1, 6)]
            with open(os.path.join(game, 'LEAGUE.DAT'), 'wb') as f:
                f.write(crlf(['DVLEAGUE-STATE 2', 'GAME 1', 'EPOCH 0', 'SEQUENCE 0', 'SENT',
                              'SENDING', 'BOARDS 0', 'QUEUED 2'] + letters
                             + ['DELIVERIES 0', 'END']))
            league_run(a.bin, game, 'send')
        packets = sorted(os.listdir(fresh))
        if len(packets) != boards:
            raise BenchError('%d packets made for %d boards' % (len(packets), boards))
        return home, inbound, fresh, packets, link_dirs

    def league_receives(self, home, inbound, fresh, packets, command_after=None):
        """HOME's receive of one packet from every board, from a fresh state;
        the times, and those of `command_after` run after each."""
        receives, after, cpus = [], [], []
        for _ in range(max(self.a.runs, 3)):
            for name in ('LEAGUE.DAT', 'LEAGUE.PKT', 'LEAGUE.RLY', 'MESSAGES.DAT'):
                if os.path.exists(os.path.join(home, name)):
                    os.remove(os.path.join(home, name))
            for name in packets:
                shutil.copy(os.path.join(fresh, name), inbound)
            start = time.monotonic()
            cpu = league_cpu(self.a.bin, home, 'receive')
            receives.append(time.monotonic() - start)
            cpus.append(cpu)
            if os.listdir(inbound):
                raise BenchError('receive left %s' % os.listdir(inbound)[:3])
            if command_after:
                after.append(league_run(self.a.bin, home, command_after))
        return receives, after, cpus

    def league(self):
        """A board's receive of the packets of 50 and of 1000 other boards,
        each signature checked, its send to 50 links; and a hub's cycle
        (receive, then send) for 200 boards, with the files it writes."""
        for boards in (LEAGUE_BOARDS, 1000):
            league = self.league_of(boards)
            receives, sends, cpus = self.league_receives(
                *league[:4], command_after='send' if boards == LEAGUE_BOARDS else None)
            self.row('dvleague receive, %d boards x %d gods, signatures checked'
                     % (boards, GODS), ms_stats(receives))
            self.row('  its CPU (user + system)', ms_stats(cpus))
            if sends:
                self.row('dvleague send to %d links, %d rosters held' % (boards, boards),
                         ms_stats(sends))
        home, inbound, fresh, packets, link_dirs = self.league_of(200, hub=True)
        receives, sends, _ = self.league_receives(home, inbound, fresh, packets, 'send')
        files = sum(len(os.listdir(d)) for d in link_dirs)
        runs = max(self.a.runs, 3)
        self.row('a hub of 200 boards: receive', ms_stats(receives))
        self.row('  then send, one file to each of 200 links', ms_stats(sends))
        self.row('  files written per cycle', '%d (%d in %d cycles), %.1f MiB per cycle'
                 % (files / runs, files, runs,
                    sum(os.path.getsize(os.path.join(d, n)) for d in link_dirs
                        for n in os.listdir(d)) / runs / 1048576.0))

    STEPS = ('idle', 'memory', 'latency', 'screen', 'startup', 'crowded', 'rewrite',
             'together', 'utility', 'league', 'links', 'many')

    def many_links(self):
        """dvleague send on a board with 1,000 links and no rosters held: the
        packet written into 1,000 directories. Wall-clock time and the CPU of
        the process and its threads (from wait4), each run."""
        a = self.a
        root = os.path.join(self.root, 'links')
        home = os.path.join(root, 'HOME')
        inbound = os.path.join(root, 'inbound')
        os.makedirs(inbound)
        shutil.copytree(self.fresh, home)
        with open(os.path.join(home, 'USERS.DAT'), 'wb') as f:
            f.write(players_file(GODS))
        links = []
        for n in range(1, 1001):
            out = os.path.join(root, 'to', 'L%04d' % n)
            os.makedirs(out)
            links.append('L%04d %s' % (n, out))
        key = league_out(a.bin, home, 'keygen')
        with open(os.path.join(home, 'LEAGUE.CFG'), 'wb') as f:
            f.write(crlf(['Bench League', 'HOME', inbound, 'COORDINATOR ' + key] + links))
        # The board is its own league's coordinator: a list of one board.
        with open(os.path.join(home, 'boards.txt'), 'w') as f:
            f.write('HOME %s\n' % key)
        league_run(a.bin, home, 'boards', 'boards.txt')
        for n in range(1, 1001):
            out = os.path.join(root, 'to', 'L%04d' % n)
            for name in os.listdir(out):
                os.remove(os.path.join(out, name))
        walls, cpus = [], []
        for _ in range(max(a.runs, 3)):
            start = time.monotonic()
            proc = subprocess.Popen([os.path.join(a.bin, 'dvleague'), 'send'], cwd=home,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            _, status, usage = os.wait4(proc.pid, 0)
            walls.append(time.monotonic() - start)
            cpus.append(usage.ru_utime + usage.ru_stime)
            if os.waitstatus_to_exitcode(status) != 0:
                raise BenchError('dvleague send ended with %d: %s'
                                 % (os.waitstatus_to_exitcode(status), proc.stderr.read()))
            proc.returncode = 0
        self.row('dvleague send to 1,000 links, wall', ms_stats(walls))
        self.row('  its CPU (all threads, user + system)', ms_stats(cpus))

    def run(self):
        print('load average at the start: %s (%d CPUs visible)' % (load_average(), os.cpu_count()))
        init_kb = self.fresh_game()
        wanted = set(self.a.only.split(',')) if self.a.only else set(self.STEPS)
        if 'idle' in wanted:
            self.idle()
        if 'memory' in wanted:
            self.session_memory(self.a.bin, 'shared libraries')
            if os.path.exists(os.path.join(self.a.static_bin, 'dvgame')):
                self.session_memory(self.a.static_bin, 'static')
            else:
                print('  (no static build in %s: configure one with -DDV_STATIC=ON)'
                      % self.a.static_bin)
        if 'latency' in wanted:
            self.latency()
        if 'screen' in wanted:
            self.screen_cost()
        if 'startup' in wanted:
            self.startup()
        if 'crowded' in wanted:
            self.startup_crowded()
        if 'rewrite' in wanted or 'together' in wanted:
            self.rewrite()
        if 'together' in wanted and self.a.sessions > 0:
            self.quit_together()
        if 'utility' in wanted:
            self.utility_memory(init_kb)
        if 'league' in wanted:
            self.league()
        if 'links' in wanted:
            self.many_links()
        if 'many' in wanted and self.a.sessions > 0:
            self.many()
        print('load average at the end: %s' % load_average())

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


def bare_replace(directory, size, runs):
    """Times what the rewrite cannot do without: a new file of `size` bytes
    written, flushed to the disk and renamed over the old one."""
    data, path, spans = b'x' * size, os.path.join(directory, 'BARE.DAT'), []
    for _ in range(runs):
        start = time.monotonic()
        fd = os.open(path + '.tmp', os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.write(fd, data)
        os.fsync(fd)
        os.close(fd)
        os.rename(path + '.tmp', path)
        spans.append(time.monotonic() - start)
    return spans


def league_run(bin_dir, cwd, *args):
    """Runs dvleague with `args` in `cwd`; its wall-clock time in seconds."""
    start = time.monotonic()
    league_out(bin_dir, cwd, *args)
    return time.monotonic() - start


def league_cpu(bin_dir, cwd, *args):
    """Runs dvleague with `args` in `cwd`; the CPU seconds it took (user and
    system, its threads included)."""
    proc = subprocess.Popen([os.path.join(bin_dir, 'dvleague')] + list(args), cwd=cwd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise BenchError('dvleague %s ended with %d: %s' % (' '.join(args), proc.returncode,
                                                            proc.stderr.read().decode(errors='replace')))
    return usage.ru_utime + usage.ru_stime


def league_out(bin_dir, cwd, *args):
    """Runs dvleague with `args` in `cwd`; what it printed, stripped."""
    r = subprocess.run([os.path.join(bin_dir, 'dvleague')] + list(args), cwd=cwd,
                       capture_output=True)
    if r.returncode != 0:
        raise BenchError('dvleague %s ended with %d: %s' % (' '.join(args), r.returncode,
                                                            r.stderr.decode(errors='replace')))
    return r.stdout.decode('ascii', errors='replace').strip()


def fmt(value, form):
    return 'n/a' if value is None else form % value


def ms_stats(values):
    ms = sorted(1000 * v for v in values)
    if len(ms) == 1:
        return '%.2f ms' % ms[0]
    return 'median %.2f ms (min %.2f, max %.2f, %d runs)' % (statistics.median(ms), ms[0],
                                                           ms[-1], len(ms))


def main():
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    p.add_argument('--bin', default=os.path.join(ROOT, 'build', 'bin'),
                   help='where dvgame and dvconfig are (default build/bin)')
    p.add_argument('--static-bin', default=os.path.join(ROOT, 'build-static', 'bin'),
                   help='a build with -DDV_STATIC=ON, measured beside it (default build-static/bin)')
    p.add_argument('--seconds', type=int, default=60, help='idle window (default 60)')
    p.add_argument('--keys', type=int, default=2000, help='keystrokes timed (default 2000)')
    p.add_argument('--runs', type=int, default=5, help='start-up and rewrite runs (default 5)')
    p.add_argument('--sessions', type=int, default=64, help='sessions idle at once (default 64)')
    p.add_argument('--speed', type=int, default=1000, help='faketime speed-up (default 1000)')
    p.add_argument('--quick', action='store_true',
                   help='a short smoke run: 5 s windows, 200 keys, 1 run, 4 sessions')
    p.add_argument('--keep', action='store_true', help='keep the temporary game directories')
    p.add_argument('--only', default='',
                   help='the steps to run, comma-separated (default all): ' + ','.join(Bench.STEPS))
    a = p.parse_args()
    if a.quick:
        a.seconds, a.keys, a.runs, a.sessions = 5, 200, 1, 4
    if not 1 <= a.seconds <= 200:
        p.error('--seconds must be 1 to 200: the menu prompt times out after 240 s')
    if a.sessions > GODS:
        p.error('--sessions is at most %d, one god each' % GODS)
    if a.speed > 1 and not shutil.which('faketime'):
        p.error('faketime is needed (Debian package faketime), or --speed 1')
    # Pages of a program just built wait in the page cache to be written and
    # count as its private dirty memory until they are: write them first.
    os.sync()
    bench = Bench(a)
    try:
        bench.run()
    except BenchError as e:
        print('bench failed: %s' % e, file=sys.stderr)
        return 1
    finally:
        if a.keep:
            print('game directories kept in %s' % bench.root)
        else:
            bench.cleanup()
    print()
    width = max(len(r[0]) for r in bench.rows)
    print('%-*s  %s' % (width, 'measurement', 'figure'))
    print('%s  %s' % ('-' * width, '-' * 40))
    for what, figure in bench.rows:
        print('%-*s  %s' % (width, what, figure))
    return 0


if __name__ == '__main__':
    sys.exit(main())
