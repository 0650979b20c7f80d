"""How much a session waiting at a prompt costs, and how fast it echoes.

Runs the built dvgame on ptys (as the end-to-end tests do), brings a
newcomer to the name prompt and measures
  1. the processor time the door uses while nobody types for 30 seconds;
  2. the time from a caller's keystroke to its echo on the caller's line,
     over 1000 keystrokes (a letter and a Backspace in turn).

    /usr/bin/python3 bench/input_bench.py [--idle SECONDS] [--keys N]

A benchmark, not a test: it prints figures and asserts nothing.
"""
import argparse
import os
import select
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from harness import Door, new_game  # noqa: E402

NAME_PROMPT = 'What name shall you be known by (30 max)? '


def to_name_prompt(door):
    for wait, answer in (('Press (ENTER) to Continue', '\r'),
                         ('Would you like to read the game background (Y/n)? ', 'n'),
                         ('Would you like to read the instructions (Y/n)? ', 'n'),
                         ('Do you still want to play (Y/n)?', 'y')):
        door.wait_text(door.caller, wait, deadline=60)
        door.send(answer)
    door.wait_text(door.caller, NAME_PROMPT, deadline=60)


def idle_cpu(door, seconds):
    """Share of one core the door used over `seconds` of waiting."""
    before = door.cpu_seconds()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        door.pump(0.5)
    return (door.cpu_seconds() - before) / seconds


def echo_latencies(door, count):
    """Seconds from each keystroke to the end of its echo on the caller's line.
    The sysop's terminal is read meanwhile, as his terminal program would."""
    fd, sysop = door.caller.master, door.sysop.master
    latencies = []
    for i in range(count):
        key, echo = (b'a', b'a\x1b[0m') if i % 2 == 0 else (b'\x08', b'\x08 \x08')
        got = b''
        start = time.perf_counter()
        os.write(fd, key)
        while not got.endswith(echo):
            ready, _, _ = select.select([fd, sysop], [], [], 2.0)
            if not ready:
                raise RuntimeError('no echo for keystroke %d' % i)
            if sysop in ready:
                door.sysop.feed(os.read(sysop, 65536))
            if fd in ready:
                got += os.read(fd, 4096)
        latencies.append(time.perf_counter() - start)
        door.caller.feed(got)
    return latencies


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--idle', type=float, default=30.0)
    parser.add_argument('--keys', type=int, default=1000)
    args = parser.parse_args()
    game = new_game()
    door = Door(['DV.CFG'], game.path, ansi_terminal=True)
    try:
        to_name_prompt(door)
        time.sleep(1.0)
        door.pump(0.2)
        share = idle_cpu(door, args.idle)
        print('idle at a prompt: %.3f %% of a core over %.0f s' % (share * 100, args.idle))
        ms = sorted(x * 1000 for x in echo_latencies(door, args.keys))
        print('echo over %d keystrokes: median %.3f ms, 90th %.3f ms, max %.3f ms'
              % (len(ms), statistics.median(ms), ms[int(len(ms) * 0.9)], ms[-1]))
    finally:
        door.close()
        game.remove()


if __name__ == '__main__':
    main()
