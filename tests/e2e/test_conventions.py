"""The command-line conventions of the three programs: --help and --version answer
and end without touching the directory they run in, and dvconfig refuses an
argument it does not take before it creates a DV.CFG."""
import os
import re
import subprocess
import unittest

from harness import BIN, GameDir, fast_command

PROGRAMS = ('dvgame', 'dvconfig', 'dvleague')
# The configuration file each program's usage names.
CONFIGURATION = {'dvgame': 'DV.CFG', 'dvconfig': 'DV.CFG', 'dvleague': 'LEAGUE.CFG'}


class Conventions(unittest.TestCase):

    def setUp(self):
        scratch = GameDir()
        self.addCleanup(scratch.remove)
        self.dir = scratch.path

    def run_in_scratch(self, program, *args, stdout=subprocess.PIPE):
        # A new session: no controlling terminal the program could take.
        return subprocess.run([os.path.join(BIN, program)] + list(args), cwd=self.dir,
                              stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE,
                              start_new_session=True, timeout=30)

    def test_help_and_version_answer_and_leave_the_directory_alone(self):
        versions = set()
        for program in PROGRAMS:
            with self.subTest(program=program):
                done = self.run_in_scratch(program, '--help')
                self.assertEqual(done.returncode, 0)
                self.assertEqual(done.stderr, b'')
                usage = done.stdout.decode('ascii')
                self.assertTrue(usage.startswith('Usage: %s' % program), usage)
                for needed in ('--help | --version', CONFIGURATION[program], '%s(%s)' % (
                        program, '6' if program == 'dvgame' else '8'), 'README.md'):
                    self.assertIn(needed, usage)
                self.assertLessEqual(max(len(line) for line in usage.splitlines()), 79)

                done = self.run_in_scratch(program, '--version')
                self.assertEqual((done.returncode, done.stderr), (0, b''))
                match = re.fullmatch(r'%s \(Deivarra\) (\d+\.\d+(\.\d+)?)\n' % program,
                                     done.stdout.decode('ascii'))
                self.assertTrue(match, done.stdout)
                versions.add(match.group(1))
                self.assertEqual(os.listdir(self.dir), [])
        self.assertEqual(len(versions), 1, versions)

    def test_the_usage_of_dvgame_names_every_switch_and_setting(self):
        usage = self.run_in_scratch('dvgame', '--help').stdout.decode('ascii')
        for needed in ('/FD', '/H n', '/N n', '/UTF8', 'LOCAL', 'DV_COMn', 'PCBDRIVE', 'PCBDIR',
                       'PCBNODE', 'WCNODEID', 'SBBSNODE', 'SBBSNNUM', 'WWIV_INSTANCE', 'PCBDAT', 'DV_LOCAL=0', 'DV_SEED', 'LINTEL.ERR',
                       'USERS.DAT', 'drop'):
            self.assertIn(needed, usage)

    def test_an_answer_that_cannot_be_written_fails(self):
        for program in PROGRAMS:
            with self.subTest(program=program), open('/dev/full', 'wb') as full:
                done = self.run_in_scratch(program, '--version', stdout=full)
                self.assertEqual(done.returncode, 1)
                self.assertIn(b'cannot write to standard output', done.stderr)

    def test_dvconfig_refuses_other_arguments_without_creating_dv_cfg(self):
        for args in (['-h'], ['--Help'], ['DV.CFG'], ['--versio'], ['']):
            with self.subTest(args=args):
                done = self.run_in_scratch('dvconfig', *args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b'')
                first, rest = done.stderr.decode('ascii').split('\n', 1)
                self.assertEqual(first, "dvconfig: unknown argument '%s'" % args[0])
                self.assertTrue(rest.startswith('Usage: dvconfig'))
                self.assertEqual(os.listdir(self.dir), [])

    def test_dvgame_takes_help_only_as_the_first_word(self):
        # Later on the line it is not a switch: the door starts as a board
        # would have it, finds no DV.CFG and logs that.
        cmd, env = fast_command([os.path.join(BIN, 'dvgame'), 'DV.CFG', '--help'])
        done = subprocess.run(cmd, cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              start_new_session=True, timeout=60)
        self.assertEqual(done.returncode, 0)
        self.assertNotIn(b'Usage', done.stdout + done.stderr)
        with open(os.path.join(self.dir, 'LINTEL.ERR'), 'rb') as f:
            self.assertIn(b'ERROR #  53  in Line 0', f.read())


if __name__ == '__main__':
    unittest.main()
