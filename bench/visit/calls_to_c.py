#!/usr/bin/env python3
"""Turns an strace log of one visit into a C program that makes the same
system calls, in the same order, with the same names, sizes and offsets, and
nothing else: what the visit costs the kernel, without the door's own work.

    calls_to_c.py visit.strace > calls.c

The calls the door's main() makes are kept (from its first rt_sigaction on;
what the C library does before main() is the program's own start, which the
C program pays for itself). Memory management (brk, mmap, munmap, mprotect),
futex and the signal set-up are left out; they belong to the runtime.
Waits (poll with a timeout) are made with a zero timeout: a sleep costs no
CPU, and the benchmark measures CPU.
"""
import re
import sys

CALL = re.compile(r'^(\w+)\((.*)\)\s+= (-?\d+|\?)')
NAMES = re.compile(r'"((?:[^"\\]|\\.)*)"')
SKIPPED = {'brk', 'mmap', 'munmap', 'mprotect', 'futex', 'rt_sigaction', 'exit_group',
           'arch_prctl', 'set_tid_address', 'set_robust_list', 'rseq', 'prlimit64',
           'readlink', 'getrandom', 'execve', 'access'}


def c_string(s):
    return '"' + s + '"'


def count_of(args):
    """The last argument (a byte count) of read/write-like calls."""
    return args.rsplit(',', 1)[1].strip()


def stat_form(args, names, first):
    if first == 'AT_FDCWD':
        return f'stat({c_string(names[0])}, &st)'
    return f'fstat({first}, &st)'


def open_form(args, names, first):
    flags = args.split(',')[2].strip()
    mode = ', 0664' if 'O_CREAT' in flags else ''
    return f'open({c_string(names[0])}, {flags}{mode})'


def at_offset(call):
    """The form of a read or write at an offset (pread, pwrite)."""
    def form(args, names, first):
        count, offset = [p.strip() for p in args.rsplit(',', 2)[1:]]
        return f'{call}({first}, buf, {count}, {offset})'
    return form


# The C expression of each call, from its arguments as strace printed them,
# the quoted names among them, and the first argument.
FORMS = {
    'newfstatat': stat_form,
    'openat': open_form,
    'pread64': at_offset('pread'),
    'read': lambda a, n, f: f'read({f}, buf, {count_of(a)})',
    'write': lambda a, n, f: f'write({f}, buf, {count_of(a)})',
    'getdents64': lambda a, n, f: f'syscall(SYS_getdents64, {f}, buf, sizeof buf)',
    'pwrite64': at_offset('pwrite'),
    'ftruncate': lambda a, n, f: f'ftruncate({a})',
    'rename': lambda a, n, f: f'rename({c_string(n[0])}, {c_string(n[1])})',
    'renameat2': lambda a, n, f: (f'renameat2(AT_FDCWD, {c_string(n[0])}, AT_FDCWD, {c_string(n[1])}, '
                                  f'{a.rsplit(",", 1)[1].strip()})'),
    'link': lambda a, n, f: f'link({c_string(n[0])}, {c_string(n[1])})',
    'unlink': lambda a, n, f: f'unlink({c_string(n[0])})',
    'lseek': lambda a, n, f: f'lseek({a})',
    'close': lambda a, n, f: f'close({a})',
    'fsync': lambda a, n, f: f'fsync({a})',
    'flock': lambda a, n, f: f'flock({a})',
    'poll': lambda a, n, f: 'poll(0, 0, 0)',
    'ioctl': lambda a, n, f: f'ioctl({f}, TCGETS, &tio)',
    'getpid': lambda a, n, f: 'getpid()',
    'fcntl': lambda a, n, f: f'fcntl({a})',
}


def convert(line):
    m = CALL.match(line)
    if not m:
        return None
    name, args = m.group(1), m.group(2)
    if name in SKIPPED:
        return None
    form = FORMS.get(name)
    if form is None:
        raise SystemExit(f'calls_to_c.py: no C form for: {line}')
    return f'r += {form(args, NAMES.findall(args), args.split(",", 1)[0].strip())};'


def main():
    lines = open(sys.argv[1]).read().splitlines()
    start = next((i for i, l in enumerate(lines) if l.startswith('rt_sigaction(')), None)
    if start is None:
        raise SystemExit('calls_to_c.py: the log has no rt_sigaction, so no start of main()')
    body = [c for c in (convert(l) for l in lines[start:]) if c]
    print('#define _GNU_SOURCE')
    for h in ('fcntl.h', 'poll.h', 'stdio.h', 'sys/file.h', 'sys/ioctl.h', 'sys/stat.h',
              'sys/syscall.h', 'termios.h', 'unistd.h'):
        print(f'#include <{h}>')
    print('static char buf[32768];')
    print('int main(void) {')
    print('  struct stat st; struct termios tio; long r = 0;')
    for c in body:
        print('  ' + c)
    print('  return r == 1234567 ? 1 : 0;  /* uses r, so no call is dropped */')
    print('}')
    print(f'calls_to_c.py: {len(body)} system calls', file=sys.stderr)


main()
