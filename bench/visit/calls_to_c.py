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


def convert(line):
    m = CALL.match(line)
    if not m:
        return None
    name, args = m.group(1), m.group(2)
    names = NAMES.findall(args)
    first = args.split(',', 1)[0].strip()
    if name in SKIPPED:
        return ''
    if name == 'newfstatat':
        if first == 'AT_FDCWD':
            return f'r += stat({c_string(names[0])}, &st);'
        return f'r += fstat({first}, &st);'
    if name == 'openat':
        flags = args.split(',')[2].strip()
        mode = ', 0664' if 'O_CREAT' in flags else ''
        return f'r += open({c_string(names[0])}, {flags}{mode});'
    if name == 'read':
        return f'r += read({first}, buf, {count_of(args)});'
    if name == 'write':
        return f'r += write({first}, buf, {count_of(args)});'
    if name == 'pread64':
        parts = [p.strip() for p in args.rsplit(',', 2)]
        return f'r += pread({first}, buf, {parts[1]}, {parts[2]});'
    if name == 'lseek':
        return f'r += lseek({args});'
    if name == 'close':
        return f'r += close({args});'
    if name == 'getdents64':
        return f'r += syscall(SYS_getdents64, {first}, buf, sizeof buf);'
    if name == 'fsync':
        return f'r += fsync({args});'
    if name == 'rename':
        return f'r += rename({c_string(names[0])}, {c_string(names[1])});'
    if name == 'link':
        return f'r += link({c_string(names[0])}, {c_string(names[1])});'
    if name == 'unlink':
        return f'r += unlink({c_string(names[0])});'
    if name == 'flock':
        return f'r += flock({args});'
    if name == 'poll':
        return 'r += poll(0, 0, 0);'
    if name == 'ioctl':
        return f'r += ioctl({first}, TCGETS, &tio);'
    if name == 'getpid':
        return 'r += getpid();'
    raise SystemExit(f'calls_to_c.py: no C form for: {line}')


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
