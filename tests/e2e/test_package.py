"""The Debian package, built as the README says (`cpack -G DEB` in the build
directory), and installed with dpkg into a throwaway root that holds nothing
but the packages it depends on (their files and their dpkg records copied
from this machine): if the package left a library out of its dependencies,
the programs could not start there."""
import gzip
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import BIN

BUILD = os.path.dirname(os.path.abspath(BIN))
DPKG_DB = '/var/lib/dpkg'
NATIVE = subprocess.run(['dpkg', '--print-architecture'], stdout=subprocess.PIPE,
                        check=True).stdout.decode().strip()
FILES = ['usr/bin/dvgame', 'usr/bin/dvconfig', 'usr/share/deivarra/HEAVENS.DOC',
         'usr/share/deivarra/PLAYER.DOC', 'usr/share/deivarra/README.md',
         'usr/share/man/man6/dvgame.6.gz', 'usr/share/man/man8/dvconfig.8.gz']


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


class DebianPackage(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix='dv-deb-')
        subprocess.run(['cpack', '-G', 'DEB', '-B', cls.out], cwd=BUILD, check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
        debs = [n for n in os.listdir(cls.out) if n.endswith('.deb')]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.out, debs[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def version(self):
        return output(os.path.join(BIN, 'dvgame'), '--version').split()[-1]

    def test_the_package_holds_the_programs_documents_and_manual_pages(self):
        self.assertEqual(field(self.deb, 'Package'), 'deivarra')
        self.assertEqual(field(self.deb, 'Version'), self.version())
        self.assertEqual(os.path.basename(self.deb), 'deivarra_%s_%s.deb' % (
            self.version(), output('dpkg', '--print-architecture').strip()))
        depends = dependency_names(field(self.deb, 'Depends'))
        for library in ('libc6', 'libstdc++6'):
            self.assertIn(library, depends)
        listed = [line.split()[-1].lstrip('./') for line in
                  output('dpkg-deb', '-c', self.deb).splitlines()]
        for name in FILES:
            self.assertIn(name, listed)
        # The programs are stripped of their debugging symbols.
        unpacked = os.path.join(self.out, 'unpacked')
        output('dpkg-deb', '-x', self.deb, unpacked)
        for program in ('dvgame', 'dvconfig'):
            sections = output('readelf', '-S', os.path.join(unpacked, 'usr/bin', program))
            self.assertNotIn('.debug_info', sections)
            self.assertNotIn('.symtab', sections)

    @unittest.skipUnless(os.geteuid() == 0, 'dpkg --root and chroot need root')
    def test_it_installs_and_runs_where_only_its_dependencies_are(self):
        root = tempfile.mkdtemp(prefix='dv-root-')
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        self.make_root(root, dependency_names(field(self.deb, 'Depends')))

        def in_root(*command, stdin=None):
            return subprocess.run(['chroot', root] + list(command), input=stdin,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)

        installed = subprocess.run(['dpkg', '--root=' + root, '-i', self.deb],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        self.assertEqual(installed.returncode, 0, installed.stdout.decode())
        for name in FILES:
            self.assertTrue(os.path.isfile(os.path.join(root, name)), name)
        for program in ('dvgame', 'dvconfig'):
            done = in_root('/usr/bin/' + program, '--version')
            self.assertEqual((done.returncode, done.stderr), (0, b''))
            self.assertEqual(done.stdout.decode(), '%s (Deivarra) %s\n' % (program,
                                                                             self.version()))
        # The installed utility initialises a game at the root of the chroot.
        done = in_root('/usr/bin/dvconfig', stdin=b'\n5\nY\n\nQ\n')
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
    def make_root(root, wanted):
        """A root holding the packages `wanted` and all they depend on, as
        this machine has them installed: their files, and a dpkg database
        that records only them."""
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
        seen, status = set(), []
        while wanted:
            name = wanted.pop()
            if name in seen:
                continue
            seen.add(name)
            # On a machine with foreign architectures added, a bare name of a
            # library installed for several of them is ambiguous: the native one
            # is the one this package depends on.
            stanza = None
            for query in ((name, ) if ':' in name else (name + ':' + NATIVE, name)):
                try:
                    stanza = output('dpkg-query', '-s', query)
                    name = query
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
            for path in output('dpkg-query', '-L', name).splitlines():
                target = os.path.join(root, path.lstrip('/'))
                if os.path.isdir(path) and not os.path.islink(path):
                    os.makedirs(target, exist_ok=True)
                elif os.path.lexists(path) and not os.path.lexists(target):
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    shutil.copy2(path, target, follow_symlinks=False)
            arch = output('dpkg-query', '-W', '-f=${Package}:${Architecture}', name)
            for suffix in ('list', 'md5sums'):
                for stem in (arch, name):
                    source = os.path.join(DPKG_DB, 'info', '%s.%s' % (stem, suffix))
                    if os.path.exists(source):
                        shutil.copy2(source, os.path.join(db, 'info'))
                        break
        with open(os.path.join(db, 'status'), 'w') as f:
            f.write(''.join(status))


if __name__ == '__main__':
    unittest.main()
