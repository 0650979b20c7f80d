#!/usr/bin/python3
"""Makes the seed corpus of each drop-file fuzz target from the test
fixtures: the files a reader opens joined by "@@@@" in the target's order.
Usage: make_seeds.py FIXTURE_DIR OUT_DIR"""
import os
import sys

fixtures, out = sys.argv[1], sys.argv[2]

def f(name):
    with open(os.path.join(fixtures, name), 'rb') as h:
        return h.read()

dat = [b'x'] * 90
dat[28], dat[29], dat[30], dat[40], dat[89] = b'USERS', b'CALLER', b'CNAMES', b'USERNET', b'-1'
dat = b''.join(l + b'\r\n' for l in dat)

seeds = {
    'doorsys': [f('DOOR.SYS')],
    'dorinfo': [f('DORINFO2.DEF')],
    'callinfo': [f('CALLINFO.BBS')],
    'userinfo': [f('DOOR.SYS'), f('USERINFO.DAT')],
    'chain': [f('CHAIN.TXT')],
    'sfdoors': [f('SFDOORS.DAT')],
    'gtuser': [f('GTUSER.BBS')],
    'tribbs': [f('TRIBBS.SYS')],
    'pcbsys': [f('PCBOARD.SYS'), dat, f('USERS')],
    'userssys': [f('PCBOARD.SYS'), dat, f('USERS'), f('USERS.SYS')],
    'pcbdat': [dat],
}
for name, parts in seeds.items():
    d = os.path.join(out, name)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, 'seed'), 'wb') as h:
        h.write(b'@@@@'.join(parts))
