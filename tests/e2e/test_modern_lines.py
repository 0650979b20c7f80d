"""Sessions over a real TCP connection on loopback, as a telnet board runs them.

The test plays the board: it accepts the caller's connection and hands its
end of the socket to dvgame as an inherited descriptor, named in DOOR32.SYS or
by "/H" on the command line. The caller is a scripted telnet client that
negotiates as clients do when they connect, takes the door's telnet commands
out of what it shows, and sends Enter the telnet way. The sysop's terminal is
a pty as in the other end-to-end tests.
"""
import codecs
import os
import socket
import unittest

import pyte

from harness import FIXTURES, Door, GameDir, crlf_lines, initialise, write_all

PROMPT = 'What do you wish to do?'
IAC, SB, SE, WILL, WONT, DO, DONT = 255, 250, 240, 251, 252, 253, 254
TTYPE, NAWS, ECHO, SGA, BINARY = 24, 31, 1, 3, 0
# What a client says as soon as it connects: it will send its terminal type
# and window size, asks the server to echo and to suppress go-ahead, and
# sends the window size.
CLIENT_HELLO = bytes([IAC, WILL, TTYPE, IAC, WILL, NAWS, IAC, DO, ECHO, IAC, DO, SGA,
                      IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE])
RESIZE = bytes([IAC, SB, NAWS, 0, 100, 0, 30, IAC, SE, IAC, 241])  # and a no-operation


class TelnetCaller:
    """The caller's end of the connection: a telnet client feeding a pyte screen.

    It has what the harness's Side has (master, raw, screen, row, text), so
    the harness's waits and position answers work on it unchanged.
    """

    def __init__(self, sock, encoding):
        self.name = 'caller'
        self.sock = sock
        self.master = sock.fileno()
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.Stream(self.screen)
        self.decoder = codecs.getincrementaldecoder(encoding)('replace')
        self.raw = b''       # the data bytes, telnet commands taken out
        self.commands = []   # (verb, option) the door sent
        self.state = 'data'

    def feed(self, data, now=None):
        out = bytearray()
        for b in data:
            if self.state == 'data':
                if b == IAC:
                    self.state = 'iac'
                else:
                    out.append(b)
            elif self.state == 'iac':
                if b == IAC:
                    out.append(IAC)
                    self.state = 'data'
                elif WILL <= b <= DONT:
                    self.verb, self.state = b, 'option'
                elif b == SB:
                    self.state = 'sub'
                else:
                    self.state = 'data'
            elif self.state == 'option':
                self.commands.append((self.verb, b))
                self.state = 'data'
            elif self.state == 'sub':
                if b == IAC:
                    self.state = 'sub-iac'
            elif self.state == 'sub-iac':
                self.state = 'data' if b == SE else 'sub'
        self.raw += bytes(out)
        self.stream.feed(self.decoder.decode(bytes(out)))

    def row(self, n):
        return self.screen.display[n - 1]

    def text(self):
        return '\n'.join(self.screen.display)

    def close(self):
        if self.master is not None:
            self.sock.close()
            self.master = None


class TelnetDoor(Door):
    """dvgame with the caller on a loopback TCP connection handed over as a descriptor."""

    def __init__(self, args, cwd, board_end, caller):
        super().__init__(args, cwd, fast=True, ansi_terminal=True, caller=caller,
                         pass_fds=(board_end.fileno(),))

    def send(self, data):
        if isinstance(data, str):
            data = data.encode('ascii')
        write_all(self.caller.master, data)

    def hang_up(self):
        """The caller's client closes the connection."""
        self.caller.close()


class ModernLinesTest(unittest.TestCase):

    def setUp(self):
        self.game = GameDir()
        self.door = None
        initialise(self.game.path)
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(('127.0.0.1', 0))
        listener.listen(1)
        client = socket.create_connection(listener.getsockname())
        self.board_end, _ = listener.accept()
        listener.close()
        self.client = client

    def tearDown(self):
        if self.door:
            self.door.close()
        else:
            self.client.close()
        self.board_end.close()
        self.game.remove()

    def config(self, drop_file, line7=None):
        lines = [os.path.join(self.game.path, drop_file), 'Lantern Hollow', 'Joe', 'Sysop']
        if line7 is not None:
            lines += ['', '', line7]  # lines 5 and 6 are GTUSER.BBS's
        self.game.put('DV.CFG', '\r\n'.join(lines) + '\r\n')

    def start(self, args, encoding):
        self.client.sendall(CLIENT_HELLO)
        caller = TelnetCaller(self.client, encoding)
        self.door = TelnetDoor(args, self.game.path, self.board_end, caller)
        return self.door

    def enrol_and_reach_the_menu(self, enter):
        door = self.door
        caller = door.caller
        door.wait_for(lambda: 'Done!' in caller.row(18) and 'Press' in caller.row(23),
                      'the title and its continue prompt')
        door.send(enter)
        for question, answer in (('NEW PLAYER!!!', 'n'),
                                 ('Would you like to read the instructions (Y/n)? ', 'n'),
                                 ('Do you still want to play (Y/n)?', enter),
                                 # The caller resizes his window while he types.
                                 ('What name shall you be known by (30 max)? ',
                                  b'Ze' + RESIZE + b'us' + enter.encode()),
                                 ('Name of your Faithful Followers (30 max)? ',
                                  'Olympians' + enter),
                                 ('Is this correct (Y/n)? ', enter)):
            door.wait_text(caller, question)
            door.send(answer)
        door.wait_text(caller, PROMPT)

    def quit_to_the_board(self, enter):
        door = self.door
        caller = door.caller
        door.send('q')
        door.wait_text(caller, 'Do you really wish to return to the BBS (Y/n)? ')
        door.send('y')
        door.wait_text(caller, 'User database re-written.')
        door.send(enter)
        door.wait_text(caller, 'Would you like to see the Top Ten List? [Y/n] > ')
        door.send('n')
        door.wait_text(caller, 'Thank you for using Deivarra')
        self.assertEqual(door.wait_exit(), 0)
        self.assertFalse(self.game.has('LINTEL.ERR'))
        self.assertIn(b'\r\nZeus\r\nMary Smith\r\n', self.game.get('USERS.DAT'))
        # The connection is still the board's: the caller is back with it.
        self.board_end.sendall(b'Back at the board')
        door.wait_for(lambda: b'Back at the board' in caller.raw, "the board's own text")

    def test_door32_socket_through_a_telnet_client(self):
        door32 = ['2', str(self.board_end.fileno()), '115200', 'Lantern Hollow 2.14', '42',
                  'Mary Smith', 'Starweaver', '100', '57', '1', '3']
        self.game.put('node3/door32.sys', '\r\n'.join(door32) + '\r\n')
        self.config('node3/door32.sys')
        door = self.start(['DV.CFG'], 'cp437')
        self.enrol_and_reach_the_menu('\r\0')  # Enter as CR NUL
        caller = door.caller
        self.assertEqual(caller.row(3).rstrip(), '\u2550' * 61)  # CP437 205 on the line
        self.assertIn(b'\xcd' * 61, caller.raw)
        self.quit_to_the_board('\r\0')
        self.assertEqual(caller.commands, [])  # the door negotiated nothing of its own
        self.assertEqual(self.game.get('node3/door32.sys'),
                         ('\r\n'.join(door32) + '\r\n').encode())  # not written back

    def test_caller_closing_the_connection_is_carrier_loss(self):
        self.game.put('door32.sys', '2\r\n%d\r\n0\r\nB\r\n5\r\nMary Smith\r\nM\r\n10\r\n'
                      '30\r\n1\r\n1\r\n' % self.board_end.fileno())
        self.config('door32.sys')
        before = self.game.get('USERS.DAT')
        door = self.start(['DV.CFG'], 'cp437')
        door.wait_for(lambda: 'Press' in door.caller.row(23), 'the title')
        door.hang_up()
        self.assertEqual(door.wait_exit(), 0)
        self.assertEqual(self.game.get('USERS.DAT'), before)
        self.assertFalse(self.game.has('LINTEL.ERR'))

    def test_utf8_caller_on_a_handed_socket(self):
        with open(os.path.join(FIXTURES, 'dropfiles', 'DOOR.SYS'), 'rb') as f:
            lines = crlf_lines(f.read())
        lines[0] = 'COM1:'
        lines[9] = 'Mary Smith'
        self.game.put('node1/door.sys', '\r\n'.join(lines) + '\r\n')
        self.config('node1/door.sys', 'NEGOTIATE')
        door = self.start(['DV.CFG', '/H', str(self.board_end.fileno()), '/UTF8'], 'utf-8')
        self.enrol_and_reach_the_menu('\r\n')  # Enter as CR LF
        caller = door.caller
        self.assertEqual(caller.row(3).rstrip(), '\u2550' * 61)
        self.assertIn('\u2550'.encode() * 61, caller.raw)
        self.assertNotIn(b'\xcd', caller.raw)  # every CP437 byte went out translated
        self.assertEqual(caller.commands[:5], [(WILL, ECHO), (WILL, SGA), (WILL, BINARY),
                                               (DO, SGA), (DO, BINARY)])
        # The client's WILL TTYPE and WILL NAWS are refused once each.
        self.assertEqual(sorted(caller.commands[5:]), [(DONT, TTYPE), (DONT, NAWS)])
        # The sysop's mirror, drawn once the door waits for the caller's key:
        # it may come after the caller's bytes.
        door.wait_text_at(door.sysop, '\u2550' * 61, 3, 1)
        self.assertEqual(door.sysop.row(3).rstrip(), '\u2550' * 61)
        self.quit_to_the_board('\r\n')


if __name__ == '__main__':
    unittest.main()
