"""dvconfig driven as a sysop would, on a pty, its screen read through pyte."""
import os
import unittest

from harness import FIXTURES, GameDir, dvconfig

NEW_GAME = os.path.join(FIXTURES, "newgame")
MENU = "Your selection (1-5)?"


def read(path):
    with open(path, "rb") as f:
        return f.read()


class DvConfig(unittest.TestCase):
    def setUp(self):
        game = GameDir()
        self.addCleanup(game.remove)
        self.dir = game.path

    def start(self):
        self.ui = dvconfig(self.dir)
        self.addCleanup(self.ui.close)
        return self.ui

    def answer(self, wait, line):
        self.ui.wait_screen(wait)
        self.ui.type(line)

    def quit(self):
        self.answer(MENU, "Q")
        self.ui.wait_screen("Now exiting......")
        self.assertEqual(self.ui.wait_exit(), 0)

    def new_game(self):
        """From a fresh directory: DV.CFG created, the game initialised."""
        ui = self.start()
        ui.wait_screen("Creating Configuration File...Done!")
        self.answer("Press [ENTER] to continue?", "")
        ui.wait_screen("Deivarra - CONFIGURATION UTILITY")
        ui.wait_screen(" " + "\u2550" * 28)
        self.answer(MENU, "5")
        ui.wait_screen("***<WARNING!>***")
        self.answer("Are you sure you wish to continue (y/N)?", "Y")
        ui.wait_screen("All files installed!")
        self.answer("Press [ENTER] to continue?", "")

    def file(self, name):
        return read(os.path.join(self.dir, name))

    def put(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def test_initialise_a_new_game(self):
        self.new_game()
        self.quit()
        names = sorted(os.listdir(NEW_GAME))
        # Beside the game's files, the empty lock file every rewrite takes.
        self.assertEqual(self.file("DV.LCK"), b"")
        self.assertEqual(sorted(n for n in os.listdir(self.dir) if n != "DV.LCK"), names)
        for name in names:
            self.assertEqual(self.file(name), read(os.path.join(NEW_GAME, name)), name)

    def test_configuration_set_to_a_dorinfo2_path(self):
        self.new_game()
        ui = self.ui
        self.answer(MENU, "1")
        ui.wait_screen("(1) - Drop File Path & Name: C:\\BBS\\DORINFO1.DEF")
        self.answer("Your selection (1-4,Q)?", "1")
        ui.wait_screen("(3) DORINFOx.DEF  --->  QBBS, RBBS, & RA (prior to 2.00)")
        self.answer("Which file does your BBS support (ENTER aborts)?", "3")
        self.answer("Which one (ENTER = 1)?", "2")
        ui.wait_screen("Your system uses DORINFO2.DEF")
        self.answer("Is this correct (Y/n)?", "Y")
        self.answer("The path to your DORINFO2.DEF file?", "c:\\bbs\\node2\\")
        ui.wait_screen("Your path is: C:\\BBS\\NODE2\\DORINFO2.DEF.")
        self.answer("Is this correct (Y/n)?", "")
        ui.wait_screen("(1) - Drop File Path & Name: C:\\BBS\\NODE2\\DORINFO2.DEF")
        self.answer("Your selection (1-4,Q)?", "2")
        self.answer("Your BBS name (ENTER to keep as old)?", "Deep Space BBS")
        self.answer("Is 'Deep Space BBS correct (Y/n)?", "Y")
        self.answer("Your selection (1-4,Q)?", "Q")
        self.answer("Save changes made (Y/n)?", "Y")
        self.quit()
        self.assertEqual(self.file("DV.CFG"),
                         b"C:\\BBS\\NODE2\\DORINFO2.DEF\r\nDeep Space BBS\r\nThe\r\nSysop\r\n")

    def test_door32_and_line_settings_saved(self):
        self.new_game()
        ui = self.ui
        self.answer(MENU, "1")
        self.answer("Your selection (1-4,Q)?", "1")
        ui.wait_screen("(10) DOOR32.SYS   --->  All systems supporting DOOR32.SYS")
        self.answer("Which file does your BBS support (ENTER aborts)?", "10")
        self.answer("The path to your DOOR32.SYS file?", "/srv/bbs/node%pcbnode%/")
        self.answer("Is this correct (Y/n)?", "")
        self.answer("Your selection (1-4,Q)?", "5")
        ui.wait_screen("(5) HEADLESS   OFF  --->  no local screen: the door shows nothing here")
        for number in ("1", "4"):
            self.answer("Which one do you wish to switch (ENTER returns)?", number)
        ui.wait_screen("(4) TELNET     ON   --->  telnet also on a line that is not a socket")
        self.answer("Which one do you wish to switch (ENTER returns)?", "")
        ui.wait_screen("(5) - Line & Screen Options: UTF8 TELNET")
        self.answer("Your selection (1-4,Q)?", "Q")
        self.answer("Save changes made (Y/n)?", "Y")
        self.quit()
        self.assertEqual(self.file("DV.CFG"), b"/SRV/BBS/NODE%PCBNODE%/DOOR32.SYS\r\n"
                         b"Local BBS\r\nThe\r\nSysop\r\n\r\n\r\nUTF8 TELNET\r\n")

    def test_god_and_miracle_edited_and_saved(self):
        self.new_game()
        ui = self.ui
        self.answer(MENU, "2")
        ui.wait_screen("(A) - Character Name....... The Immortal")
        ui.wait_screen("(C) - Number of Followers..  1000000")
        self.answer("Which would you like to do?", "a")
        self.answer("Enter New God Name (Case Sensitive, ENTER aborts)?", "Zeus")
        self.answer("Which would you like to do?", "c")
        self.answer("Enter Number of Followers (ENTER aborts)?", "12.5")
        ui.wait_screen("(C) - Number of Followers..  12")
        self.answer("Which would you like to do?", "d")
        self.answer("New Best Miracle Number (1-25, ENTER aborts)?", "26")
        ui.wait_screen("REFUSED! The best miracle must be a whole number from 1 to 25.")
        self.answer("Press [ENTER] to continue?", "")
        self.answer("Which would you like to do?", "q")
        self.answer("Save changes made (y/N)?", "y")
        ui.wait_screen("User Database Re-Written.")
        self.answer("Press [ENTER] to continue?", "")

        self.answer(MENU, "3")
        self.answer("Which would you like to do?", "1")
        self.answer("Enter Miracle Number (From 1 to 25)?", "24")
        ui.wait_screen("DV Miracle Editor - Miracle  24 of 25.")
        ui.wait_screen("(C) - Miracle Defense....... -12")
        self.answer("Which would you like to do?", "b")
        self.answer("New Amount of Power for Miracle (ENTER aborts)?", "36.5")
        ui.wait_screen("(B) - Miracle Power.........  36.5")
        self.answer("Which would you like to do?", "q")
        self.answer("Save changes made (y/N)?", "Y")
        ui.wait_screen("Miracle Database Re-Written.")
        self.answer("Press [ENTER] to continue?", "")
        self.quit()

        self.assertEqual(self.file("USERS.DAT"),
                         b"Zeus\r\nABC XYZ\r\n 12 \r\n 10 \r\n 10 \r\n 10 \r\nNone\r\nNone\r\n"
                         b"\r\nBlind Masses\r\n 100 \r\n 100 \r\n 100 \r\n")
        miracles = self.file("MIRACLE.DAT").split(b"\r\n")
        self.assertEqual(miracles[92:96],
                         [b"Turn the Earth Into a Ravaging Inferno", b" 36.5 ", b"-12 ", b" 40 "])
        self.assertEqual(miracles[0:4], [b"Spread Word of Thy Name", b" 0 ", b" 1 ", b" 1 "])

    def test_no_at_every_save_question_leaves_the_files(self):
        self.new_game()
        before = {n: self.file(n) for n in ("DV.CFG", "USERS.DAT", "MIRACLE.DAT")}
        ui = self.ui
        self.answer(MENU, "1")
        self.answer("Your selection (1-4,Q)?", "4")
        self.answer("Sysop's LAST name (ENTER to keep as old)?", "Other")
        self.answer("correct (Y/n)?", "")
        ui.wait_screen("(4) - BBS Sysop's Last Name: Other")
        self.answer("Your selection (1-4,Q)?", "Q")
        self.answer("Save changes made (Y/n)?", "N")
        self.answer(MENU, "2")
        self.answer("Which would you like to do?", "B")
        self.answer("Enter New User Name (ENTER aborts)?", "john smith")
        ui.wait_screen("(B) - Player's Real Name... JOHN SMITH")
        self.answer("Which would you like to do?", "Q")
        self.answer("Save changes made (y/N)?", "N")
        self.answer(MENU, "3")
        self.answer("Which would you like to do?", "A")
        self.answer("Miracle Name (Case Sensitive, ENTER aborts)?", "Rain of Frogs")
        self.answer("Which would you like to do?", "Q")
        self.answer("Save changes made (y/N)?", "")
        self.quit()
        for name, data in before.items():
            self.assertEqual(self.file(name), data, name)

    def test_maintenance_of_a_260_message_base(self):
        self.new_game()
        placeholder = read(os.path.join(NEW_GAME, "MESSAGES.DAT"))
        letters = [b"God%d\r\nZeus\r\nline %d\r\n\r\n\r\n\r\nbye\r\n" % (k, k)
                   for k in range(2, 261)]
        self.put("MESSAGES.DAT", placeholder + b"".join(letters))
        ui = self.ui
        self.answer(MENU, "4")
        self.answer("Are you SURE you wish to run message base maintenance (y/N)?", "y")
        ui.wait_screen("Renumbering Messages...Done!")
        ui.wait_screen("Writing new message base files...Done!")
        ui.wait_screen("Message base maintenance complete!")
        self.answer("Press [ENTER] to continue?", "")
        self.quit()
        self.assertEqual(self.file("MESSAGES.DAT"), placeholder + b"".join(letters[199:]))


if __name__ == "__main__":
    unittest.main()
