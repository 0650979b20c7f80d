"""The line dropped at every prompt of a newcomer's whole session: the door
writes the drop file back and nothing else, so the player file is as it was
(or, after the database rewrite, as the rewrite left it), no error is logged
and no temporary file is left."""
import unittest

from faultkit import DROP_FILE, IMMORTAL, MENU, Session, new_game, snapshot, without_time
from harness import FIXTURES, crlf_lines

# A newcomer enrols, lets time pass, declares an enemy, sends a letter and
# quits; each step as in faultkit.RETURNING.
NEWCOMER = [
    (('Press',), '\r', None),
    (('Would you like to read the game background (Y/n)? ',), 'n', None),
    (('Would you like to read the instructions (Y/n)? ',), 'n', None),
    (('Do you still want to play (Y/n)?',), '\r', None),
    (('What name shall you be known by (30 max)? ',), 'Zeus\r', None),
    (('Name of your Faithful Followers (30 max)? ',), 'Olympians\r', None),
    (('Is this correct (Y/n)? ',), '\r', None),
    ((MENU,), 'p', None),
    (('years to pass', 'Done!', 'Press'), '\r', None),
    ((MENU,), 'e', None),
    (('Who will your new enemy be (ENTER for None)? ',), 'the immortal\r', None),
    (('Your new enemy is ', 'Is this correct (Y/n)? '), 'y', None),
    ((MENU,), 's', None),
    ((' 1:',), 'Greetings, from Zeus\r', None),
    ((' 2:',), '\r', None),
    (('Who will you send it to (ENTER to abort)? ',), 'the immortal\r', 'MESSAGES.DAT'),
    (('Message Sent!', 'Press'), '\r', None),
    ((MENU,), 'q', None),
    (('Do you really wish to return to the BBS (Y/n)? ',), 'y', 'USERS.DAT'),
    (('User database re-written.', 'Press'), '\r', 'DV.BLT'),
    (('Would you like to see the Top Ten List? [Y/n] > ',), 'n', DROP_FILE),
    (('Thank you for using',), None, None),
]
REWRITE = [s[2] for s in NEWCOMER].index('USERS.DAT')


def fresh_game():
    with open(FIXTURES + '/newgame/MESSAGES.DAT', 'rb') as f:
        return new_game(users=IMMORTAL, messages=f.read())


class DroppedLineTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        """The whole session once, every file seen at each prompt."""
        game = fresh_game()
        s = Session(game)
        try:
            cls.at_prompt = []
            for texts, keys, _ in NEWCOMER:
                s.expect(*texts)
                cls.at_prompt.append(snapshot(game))
                if keys is not None:
                    s.door.send(keys)
            assert s.door.wait_exit() == 0
            cls.ended = snapshot(game)
        finally:
            s.close()
            game.remove()

    def session_at(self, k):
        """A fresh game, its files before the session, and the session played
        up to prompt `k` (its texts seen)."""
        game = fresh_game()
        self.addCleanup(game.remove)
        original = snapshot(game)
        s = Session(game)
        self.addCleanup(s.close)
        s.play(NEWCOMER[:k])
        s.expect(*NEWCOMER[k][0])
        return game, original, s

    @staticmethod
    def dropped(game, s):
        """The caller drops the line; the game's files once the door ended."""
        s.door.hang_up()
        s.door.wait_exit()
        return snapshot(game)

    def test_the_line_dropped_at_each_prompt(self):
        # The whole session writes both files, so "as it was" says something.
        for name in ('USERS.DAT', 'MESSAGES.DAT'):
            self.assertNotEqual(self.ended[name], self.at_prompt[0][name])
        for k, (texts, keys, _) in enumerate(NEWCOMER):
            if keys is None:
                continue
            with self.subTest(prompt=k, text=texts[-1]):
                game, original, s = self.session_at(k)
                after = self.dropped(game, s)

                written = after.pop(DROP_FILE)
                self.assertNotEqual(written, original[DROP_FILE])  # written back
                self.assertEqual(len(crlf_lines(written)), 52)
                self.assertTrue(written.endswith(b'\r\n'))
                # Nothing else written: every file as it stood at the prompt,
                # no error logged, no temporary file.
                expected = dict(self.at_prompt[k])
                del expected[DROP_FILE]
                self.assertEqual(sorted(after), sorted(expected))
                for name, data in expected.items():
                    self.assertEqual(without_time(name, after[name]), without_time(name, data),
                                     name)
                if k <= REWRITE:
                    self.assertEqual(after['USERS.DAT'], original['USERS.DAT'])

    def test_the_line_dropped_while_the_door_answers(self):
        # The caller hangs up as soon as the door starts answering his keys,
        # so that the door's next sends find the line gone: the session ends
        # as at a prompt, every other file as at that prompt or the next.
        for k, (texts, keys, _) in enumerate(NEWCOMER):
            if keys is None:
                continue
            with self.subTest(prompt=k, text=texts[-1]):
                game, _, s = self.session_at(k)
                sent = len(s.door.caller.raw)
                s.door.send(keys)
                s.door.wait_for(lambda: len(s.door.caller.raw) > sent, 'the door answering')
                after = self.dropped(game, s)

                written = after.pop(DROP_FILE)
                self.assertEqual(len(crlf_lines(written)), 52)
                seen = [dict(self.at_prompt[n]) for n in (k, k + 1)]
                for versions in seen:
                    versions.pop(DROP_FILE, None)
                for name in set(after) | set(seen[0]) | set(seen[1]):
                    self.assertIn(without_time(name, after[name]) if name in after else None,
                                  [without_time(name, v[name]) if name in v else None
                                   for v in seen], name)


if __name__ == '__main__':
    unittest.main()
