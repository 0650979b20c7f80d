"""Line input, ANSI detection and the watchdogs, seen from the caller's and
the sysop's terminals of a real dvgame session."""
import time
import unittest

from harness import Door, crlf_lines, door_sys, new_game

CONTINUE = 'Press (ENTER) to Continue'
BACKGROUND = 'Would you like to read the game background (Y/n)? '
INSTRUCTIONS = 'Would you like to read the instructions (Y/n)? '


class InputSession(unittest.TestCase):
    def start(self, drop_file_text=None, **door_args):
        self.game = new_game(drop_file_text)
        self.addCleanup(self.game.remove)
        self.door = Door(['DV.CFG'], self.game.path, **door_args)
        self.addCleanup(self.door.close)
        return self.door

    def at_continue_prompt(self, **door_args):
        """A newcomer's session at the continue prompt after the title."""
        door = self.start(**door_args)
        door.wait_text(door.caller, CONTINUE)
        return door

    def assert_drop_file_written_back(self):
        # The reader turns the last-call date 01/15/93 into 01-15-93, which
        # only a written-back DOOR.SYS holds.
        self.assertEqual(crlf_lines(self.game.get('DOOR.SYS'))[16], '01-15-93')


class AnsiDetection(InputSession):
    def test_answering_terminal_gets_ansi(self):
        door = self.start(fast=True, ansi_terminal=True)
        # Centred and coloured: only an ANSI caller gets positioned text.
        door.wait_text_at(door.caller, 'DEIVARRA', 6, 36)
        self.assertEqual(door.caller.colour(6, 36), (14, 0))

    def test_silent_terminal_keeps_what_the_drop_file_said(self):
        door = self.start(fast=True)
        door.wait_text(door.caller, CONTINUE)
        self.assertIn(b'\x1b[6n', door.caller.raw)
        self.assertNotIn(b'\x1b[6;36f', door.caller.raw)


class Echo(InputSession):
    def test_caller_sees_the_echo_in_the_echo_colours(self):
        door = self.at_continue_prompt(fast=True, ansi_terminal=True)
        door.send('\r')
        door.wait_text(door.caller, BACKGROUND)
        row, col = door.caller.find(BACKGROUND)
        door.send('n')
        echo_col = col + len(BACKGROUND)
        door.wait_text_at(door.caller, 'n', row, echo_col)
        self.assertEqual(door.caller.colour(row, echo_col), (15, 1))  # bright white on blue
        self.assertEqual(door.caller.colour(row, col), (11, 0))  # the prompt: light cyan
        door.wait_text(door.caller, INSTRUCTIONS)
        # The sysop's screen mirrors the answer.
        door.wait_text(door.sysop, BACKGROUND + 'n')

    def test_caller_bytes_that_look_like_sysop_keys_are_text(self):
        door = self.at_continue_prompt()
        door.send('\x1b[19~')  # what F8 sends, from the caller: "[" answers the prompt
        door.wait_text(door.caller, 'NEW PLAYER!!!')
        door.wait_text(door.caller, BACKGROUND)
        self.assertTrue(door.running())


class Watchdogs(InputSession):
    def test_idle_caller_times_out(self):
        door = self.at_continue_prompt(fast=True)
        door.wait_text(door.caller, 'Keyboard timeout after 4.0 minutes . . .', deadline=30)
        door.wait_exit(deadline=30)
        self.assertIsNotNone(door.sysop.find('Keyboard timeout after 4.0 minutes . . .'))
        self.assert_drop_file_written_back()
        minutes_left = int(crlf_lines(self.game.get('DOOR.SYS'))[18])
        self.assertLess(minutes_left, 60)

    def test_idle_line_is_refreshed_and_the_session_goes_on(self):
        # At 20 times speed the door's clock runs 20 times the real time since
        # the prompt came: Enter goes 175 s of the door's time after it, past
        # both refresh windows (50-55 and 110-115 seconds idle) and 60 s clear
        # of the second and of the 240-second limit, so it never meets the
        # line closed for a refresh.
        door = self.at_continue_prompt(speed=20)
        shown = door.caller.times[-1]
        door.idle(max(0.0, shown + 175 / 20 - time.monotonic()))
        door.send('\r')
        door.wait_text(door.caller, 'NEW PLAYER!!!')
        self.assertTrue(door.running())

    def test_caller_who_stops_reading_is_ended_by_the_inactivity_limit(self):
        # A background that is an ANSI screen goes out in one piece, far more
        # than the pty holds. The caller asks for it and stops reading: the
        # door's send waits for him only until his inactivity limit, which
        # ends the session as it ends an idle one, the drop file written back.
        self.game = new_game()
        self.addCleanup(self.game.remove)
        self.game.put('HEAVENS.DOC', '\x1b[A' + 'In the beginning. ' * 40000 + '\r\n')
        self.door = door = Door(['DV.CFG'], self.game.path, fast=True)
        self.addCleanup(door.close)
        door.wait_text(door.caller, CONTINUE)
        door.send('\r')
        door.wait_text(door.caller, BACKGROUND)
        door.sides = lambda: [door.sysop]  # the caller reads no more
        door.send('y')
        door.wait_exit(deadline=30)
        door.wait_text(door.sysop, 'Keyboard timeout after 4.0 minutes . . .')
        self.assert_drop_file_written_back()

    def test_caller_dropping_the_line_ends_the_session_at_once(self):
        door = self.at_continue_prompt()
        door.hang_up()
        door.wait_exit(deadline=10)
        self.assertIsNotNone(door.sysop.find('Carrier lost ... Loading Test BBS'))
        self.assert_drop_file_written_back()

    def test_sysop_f8_ends_the_session(self):
        door = self.at_continue_prompt()
        door.sysop_key('f8')
        door.wait_text(door.caller, 'Thank you for using')
        door.wait_exit()
        self.assert_drop_file_written_back()


if __name__ == '__main__':
    unittest.main()
