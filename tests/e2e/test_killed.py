"""kill -9 at 50 moments of a returning god's whole session, drawn from a
fixed seed and spread over all of it: start-up, every prompt, and the
inside of each rewrite (the kill comes as soon as a file of the game
changes).
Afterwards every game file is one of the versions the whole session passes
through, never a half-written one, and what else is left is a temporary
file no program takes for a game file."""
import os
import random
import signal
import time
import unittest

from faultkit import (LOCK_FILE, RETURNING, Session, new_game, snapshot, stray_files,
                      without_time)

MOMENTS = 50
SEED = 9


class KilledTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        """The whole session once: the versions of every file it passes through
        (None for a file not there), seen at each prompt and at the end."""
        game = new_game()
        s = Session(game)
        seen = [snapshot(game)]
        try:
            for texts, keys, _ in RETURNING:
                s.expect(*texts)
                seen.append(snapshot(game))
                if keys is not None:
                    s.door.send(keys)
            assert s.door.wait_exit() == 0
            seen.append(snapshot(game))
        finally:
            s.close()
            game.remove()
        names = {n for n in set().union(*seen) if not os.path.basename(n).startswith('.')}
        cls.versions = {n: {without_time(n, v[n]) if n in v else None for v in seen}
                        for n in names}

    def moments(self):
        """(step, how): after the keys of RETURNING[step] (step -1: at the
        start), kill after `how` seconds, or with `how` None as soon as a
        file changes. Steps that rewrite a file are drawn twice as
        often, half of them killed inside the rewrite."""
        rng = random.Random(SEED)
        writing = [k for k, s in enumerate(RETURNING) if s[2]]
        pool = list(range(-1, len(RETURNING))) + writing * 2
        for _ in range(MOMENTS):
            k = rng.choice(pool)
            inside = k in writing and rng.random() < 0.5
            yield k, None if inside else rng.uniform(0, 0.1)

    @staticmethod
    def look(game):
        """What a rewrite changes first: every file's name, identity, size
        and time of change (the lock file aside)."""
        seen = {}
        for top, _, names in os.walk(game.path):
            for name in names:
                if name == LOCK_FILE:
                    continue
                try:
                    st = os.stat(os.path.join(top, name))
                    seen[os.path.join(top, name)] = (st.st_ino, st.st_size, st.st_mtime_ns)
                except FileNotFoundError:  # renamed while looked at
                    seen[os.path.join(top, name)] = None
        return seen

    def kill(self, game, s, step, how):
        """Types the keys of `step` and kills the session `how` seconds later,
        or with `how` None as soon as a file of the game changes."""
        texts, keys, _ = step
        s.expect(*texts)
        before = self.look(game)
        if keys is not None:
            s.door.send(keys)
        if how is None:
            end = time.monotonic() + 0.5
            while self.look(game) == before and time.monotonic() < end:
                pass  # no pause: as close to the rewrite as the test can come
        else:
            time.sleep(how)
        pid = s.pid()
        if pid is not None:  # else the session had ended already
            os.kill(pid, signal.SIGKILL)
        s.door.wait_exit()

    def test_every_file_is_whole_after_a_kill(self):
        for n, (k, how) in enumerate(self.moments()):
            with self.subTest(moment=n, step=k, inside=how is None):
                game = new_game()
                self.addCleanup(game.remove)
                s = Session(game)
                self.addCleanup(s.close)
                s.play(RETURNING[:max(k, 0)])
                self.kill(game, s, RETURNING[k] if k >= 0 else ((), None, None), how)
                s.close()

                files = snapshot(game)
                for name in stray_files(game):  # hidden: no game file is named so
                    del files[name]
                for name in set(self.versions) | set(files):
                    self.assertIn(without_time(name, files[name]) if name in files else None,
                                  self.versions.get(name, {None}), name)
                lock = os.path.join(game.path, LOCK_FILE)
                if os.path.exists(lock):
                    self.assertEqual(os.path.getsize(lock), 0)


if __name__ == '__main__':
    unittest.main()
