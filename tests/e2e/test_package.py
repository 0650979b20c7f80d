"""The Debian package, built as the README says (`cpack -G DEB` in the build
directory), checked by lintian, and installed with dpkg into a throwaway root
that holds nothing but the packages it depends on (their files and their dpkg
records copied from this machine): if the package left a library out of its
dependencies, the programs could not start there. A cross build's package is
of its target's architecture, depends on the target's libraries, and its
programs run in that root under the emulator (DV_EMULATOR)."""
import gzip
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import BIN, EMULATOR

BUILD = os.path.dirname(os.path.abspath(BIN))
DPKG_DB = '/var/lib/dpkg'
MAINTAINER = 'Sam Sysop <sam@nightowl.example.org>'
DOC = 'usr/share/doc/deivarra/'
FILES = ['usr/games/dvgame', 'usr/sbin/dvconfig', 'usr/sbin/dvleague',
         'usr/share/games/deivarra/HEAVENS.DOC', 'usr/share/games/deivarra/PLAYER.DOC',
         DOC + 'README.md', DOC + 'docs/league.md', DOC + 'docs/boards.md', DOC + 'copyright',
         DOC + 'changelog.Debian.gz', DOC + 'examples/deivarra-league@.service',
         DOC + 'examples/deivarra-league@.timer', 'usr/share/man/man6/dvgame.6.gz',
         'usr/share/man/man8/dvconfig.8.gz', 'usr/share/man/man8/dvleague.8.gz']
PROGRAMS = ['usr/games/dvgame', 'usr/sbin/dvconfig', 'usr/sbin/dvleague']
# The Debian architecture of each ELF machine readelf names.
ARCHITECTURES = {'Advanced Micro Devices X86-64': 'amd64', 'AArch64': 'arm64', 'ARM': 'armhf',
                 'Intel 80386': 'i386'}


def output(*command, **kw):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True,
                          timeout=120, **kw).stdout.decode()


def field(deb, name):
    return output('dpkg-deb', '-f', deb, name).strip()


def dependency_names(depends):
    """The package names of a Depends field (alternatives all taken)."""
    names = []
    for item in depends.split(','):
        for alternative in item.split('|'):
            name = alternative.split('(')[0].strip().split(':')[0]
            if name:
                names.append(name)
    return names


def build_architecture():
    """The Debian architecture the build's programs are made for."""
    for line in output('readelf', '-h', os.path.join(BIN, 'dvgame')).splitlines():
        if line.strip().startswith('Machine:'):
            return ARCHITECTURES[line.split(':', 1)[1].strip()]
    raise AssertionError('readelf names no machine')


def cpack(out, env):
    return subprocess.run(['cpack', '-G', 'DEB', '-B', out], cwd=BUILD, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)


def configured_maintainer():
    with open(os.path.join(BUILD, 'CMakeCache.txt')) as f:
        for line in f:
            if line.startswith('DV_MAINTAINER:'):
                return line.split('=', 1)[1].strip()
    return ''


class DebianPackage(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix='dv-deb-')
        cls.arch = build_architecture()
        cls.maintainer = configured_maintainer() or MAINTAINER
        env = dict(os.environ, DEBFULLNAME=MAINTAINER.split(' <')[0],
                   DEBEMAIL=MAINTAINER.split('<')[1].rstrip('>'))
        made = cpack(cls.out, env)
        assert made.returncode == 0, made.stdout.decode()
        debs = [n for n in os.listdir(cls.out) if n.endswith('.deb')]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.out, debs[0])
        cls.unpacked = os.path.join(cls.out, 'unpacked')
        output('dpkg-deb', '-x', cls.deb, cls.unpacked)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def version(self):
        return output(*EMULATOR, os.path.join(BIN, 'dvgame'), '--version').split()[-1]

    def test_the_package_holds_the_programs_documents_and_manual_pages(self):
        version = self.version() + '-1'  # the first packaging of the release
        self.assertEqual(field(self.deb, 'Package'), 'deivarra')
        self.assertEqual(field(self.deb, 'Version'), version)
        self.assertEqual(field(self.deb, 'Architecture'), self.arch)
        self.assertEqual(field(self.deb, 'Section'), 'games')
        self.assertEqual(field(self.deb, 'Maintainer'), self.maintainer)
        self.assertEqual(os.path.basename(self.deb), 'deivarra_%s_%s.deb' % (version, self.arch))
        # The target's own libraries, named as on the target: never the cross
        # compiler's copies or an architecture qualifier.
        depends = field(self.deb, 'Depends')
        for library in ('libc6', 'libstdc++6'):
            self.assertIn(library, dependency_names(depends))
        self.assertNotIn(':', depends)
        self.assertNotIn('cross', depends)
        listed = [line.split()[-1].lstrip('./') for line in
                  output('dpkg-deb', '-c', self.deb).splitlines()]
        self.assertEqual(sorted(n for n in listed if n and not n.endswith('/')), sorted(FILES))
        # The programs are stripped of their debugging symbols, and made for
        # the package's architecture.
        for program in PROGRAMS:
            path = os.path.join(self.unpacked, program)
            sections = output('readelf', '-S', path)
            self.assertNotIn('.debug_info', sections)
            self.assertNotIn('.symtab', sections)
            self.assertIn(output('readelf', '-h', path).split('Machine:')[1].split('\n')[0].strip(),
                          [m for m, a in ARCHITECTURES.items() if a == self.arch])

    def test_changelog_and_copyright_are_as_debian_reads_them(self):
        path = os.path.join(self.unpacked, DOC + 'changelog.Debian.gz')
        with open(path, 'rb') as f:
            header = f.read(10)
        self.assertEqual(header[3] & 0x08, 0, 'a file name inside the gzip header')
        self.assertEqual(header[4:8], b'\0\0\0\0', 'a time inside the gzip header')
        with gzip.open(path) as f:
            lines = f.read().decode().splitlines()
        self.assertEqual(lines[0], 'deivarra (%s-1) unstable; urgency=medium' % self.version())
        self.assertRegex(lines[-1], r'^ -- %s  \w{3}, \d\d \w{3} \d{4} \d\d:\d\d:\d\d \+0000$'
                         % self.maintainer)
        with open(os.path.join(self.unpacked, DOC + 'copyright')) as f:
            copyright = f.read()
        self.assertTrue(copyright.startswith(
            'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'))
        self.assertIn('\nFiles: *\nCopyright: ', copyright)

    @unittest.skipUnless(shutil.which('lintian'), 'needs Debian\'s lintian')
    def test_lintian_finds_no_error(self):
        done = subprocess.run(['lintian', '--pedantic', self.deb], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=300)
        report = done.stdout.decode()
        errors = [line for line in report.splitlines() if line.startswith('E:')]
        self.assertEqual(errors, [], report)
        self.assertEqual(done.returncode, 0, report)

    @unittest.skipIf(configured_maintainer(), 'the build names its maintainer')
    def test_a_package_without_a_maintainer_is_refused(self):
        out = tempfile.mkdtemp(prefix='dv-deb-')
        self.addCleanup(shutil.rmtree, out, ignore_errors=True)
        env = {k: v for k, v in os.environ.items() if k not in ('DEBEMAIL', 'DEBFULLNAME')}
        made = cpack(out, env)
        self.assertNotEqual(made.returncode, 0)
        self.assertIn('-DDV_MAINTAINER=', made.stdout.decode())
        self.assertFalse([n for n in os.listdir(out) if n.endswith('.deb')])

    @unittest.skipUnless(shutil.which('systemd-analyze'), 'needs systemd-analyze')
    def test_the_league_timer_and_service_are_sound_units(self):
        units = tempfile.mkdtemp(prefix='dv-units-')
        self.addCleanup(shutil.rmtree, units, ignore_errors=True)
        names = []
        for suffix in ('service', 'timer'):  # instances for the game in /srv/deivarra
            name = 'deivarra-league@srv-deivarra.' + suffix
            shutil.copy(os.path.join(self.unpacked, DOC + 'examples/deivarra-league@.' + suffix),
                        os.path.join(units, name))
            names.append(os.path.join(units, name))
        done = subprocess.run(['systemd-analyze', 'verify', '--man=no'] + names,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual((done.returncode, done.stdout.decode()), (0, ''))
        # What the service starts is the package's own dvleague.
        with open(names[0]) as f:
            starts = [line.split('=', 1)[1].lstrip('-').split()
                      for line in f if line.startswith('ExecStart=')]
        self.assertEqual(starts, [['/usr/sbin/dvleague', 'receive'],
                                  ['/usr/sbin/dvleague', 'send']])

    @unittest.skipUnless(os.geteuid() == 0, 'dpkg --root and chroot need root')
    def test_it_installs_and_runs_where_only_its_dependencies_are(self):
        root = tempfile.mkdtemp(prefix='dv-root-')
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        self.make_root(root, dependency_names(field(self.deb, 'Depends')), self.arch)

        def in_root(*command, stdin=None):
            """`command` in the root: chrooted, or under the emulator with
            the root as the place of its libraries."""
            if EMULATOR:
                command = [EMULATOR[0], '-L', root, os.path.join(root, command[0].lstrip('/'))
                           ] + list(command[1:])
            else:
                command = ['chroot', root] + list(command)
            return subprocess.run(command, input=stdin, cwd=root, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=60)

        installed = subprocess.run(['dpkg', '--root=' + root, '-i', self.deb],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        self.assertEqual(installed.returncode, 0, installed.stdout.decode())
        for name in FILES:
            self.assertTrue(os.path.isfile(os.path.join(root, name)), name)
        for program in PROGRAMS:
            name = os.path.basename(program)
            done = in_root('/' + program, '--version')
            self.assertEqual((done.returncode, done.stderr), (0, b''))
            self.assertEqual(done.stdout.decode(), '%s (Deivarra) %s\n' % (name, self.version()))
        done = in_root('/usr/games/dvgame', '--help')
        self.assertIn(b'share/doc/deivarra/README.md', done.stdout)
        # The installed utility initialises a game at the root, and the
        # documents a sysop copies beside it are where the guide says.
        done = in_root('/usr/sbin/dvconfig', stdin=b'\n5\nY\n\nQ\n')
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.isfile(os.path.join(root, 'MIRACLE.25')))
        with gzip.open(os.path.join(root, 'usr/share/man/man6/dvgame.6.gz')) as page:
            self.assertTrue(page.read().startswith(b'.TH DVGAME 6 '))

        removed = subprocess.run(['dpkg', '--root=' + root, '-r', 'deivarra'],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        self.assertEqual(removed.returncode, 0, removed.stdout.decode())
        for name in FILES:
            self.assertFalse(os.path.lexists(os.path.join(root, name)), name)

    @staticmethod
    def make_root(root, wanted, arch):
        """A root holding the packages `wanted` and all they depend on, of
        architecture `arch` where this machine has them so (the target's
        multiarch packages in a cross build), as this machine has them
        installed: their files, and a dpkg database that records only them."""
        for top in os.listdir('/'):  # the merged-/usr links, as here
            if os.path.islink('/' + top):
                link = os.readlink('/' + top)
                os.makedirs(os.path.join(root, link.lstrip('/')), exist_ok=True)
                os.symlink(link, os.path.join(root, top))
        db = os.path.join(root, DPKG_DB.lstrip('/'))
        for sub in ('info', 'updates', 'triggers'):
            os.makedirs(os.path.join(db, sub))
        os.makedirs(os.path.join(root, 'var/log'))
        open(os.path.join(db, 'available'), 'w').close()
        native = output('dpkg', '--print-architecture').strip()
        if arch != native:  # the root takes the target's packages too
            with open(os.path.join(db, 'arch'), 'w') as f:
                f.write('%s\n%s\n' % (native, arch))
        seen, status = set(), []
        while wanted:
            name = wanted.pop()
            if name in seen:
                continue
            seen.add(name)
            stanza = None
            for query in ('%s:%s' % (name, arch), name):
                try:
                    stanza = output('dpkg-query', '-s', query)
                    break
                except subprocess.CalledProcessError:
                    pass
            if stanza is None:
                continue  # an alternative or a virtual name not installed here
            status.append(stanza.rstrip('\n') + '\n\n')
            for key in ('Depends:', 'Pre-Depends:'):
                for line in stanza.splitlines():
                    if line.startswith(key):
                        wanted += dependency_names(line[len(key):])
            package = query
            for path in output('dpkg-query', '-L', package).splitlines():
                target = os.path.join(root, path.lstrip('/'))
                if os.path.isdir(path) and not os.path.islink(path):
                    os.makedirs(target, exist_ok=True)
                elif os.path.lexists(path) and not os.path.lexists(target):
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    shutil.copy2(path, target, follow_symlinks=False)
            qualified = output('dpkg-query', '-W', '-f=${Package}:${Architecture}', package)
            for suffix in ('list', 'md5sums'):
                for stem in (qualified, name):
                    source = os.path.join(DPKG_DB, 'info', '%s.%s' % (stem, suffix))
                    if os.path.exists(source):
                        shutil.copy2(source, os.path.join(db, 'info'))
                        break
        with open(os.path.join(db, 'status'), 'w') as f:
            f.write(''.join(status))


if __name__ == '__main__':
    unittest.main()
