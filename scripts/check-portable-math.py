#!/usr/bin/env python3
"""Checks that a built program's results cannot depend on the processor it runs on:
- it imports none of the C library's math functions that the library picks by processor at
  load time (its IFUNC symbols: sin, cos, pow, exp, log and their float forms, among others),
  whose last bits differ between those paths; platform/processor/PortableMath.h has the
  project's own. Exact operations (floor, rint, fma ...) give the same bits on every path and
  are allowed;
- its code holds none of the reciprocal and reciprocal-square-root estimate instructions,
  whose results each make of processor defines for itself (an AMD and an Intel processor
  give other bits).
Prints one line per finding and exits 1 when there is any.

usage: check-portable-math.py PROGRAM"""
import re
import subprocess
import sys

# Functions whose every path returns the one exact result.
EXACT = re.compile(r'^(?:floor|ceil|trunc|rint|nearbyint|roundeven|fma)(?:f|f32|f64|f32x)?$')


def symbols(arguments):
    out = subprocess.run(['nm', '-D'] + arguments, check=True, capture_output=True, text=True).stdout
    return [line.split() for line in out.splitlines() if line.strip()]


def math_library(program):
    out = subprocess.run(['ldd', program], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if 'libm.so' in line and '=>' in line:
            return line.split('=>')[1].split()[0]
    return None


ESTIMATE = re.compile(r'\t(v?(?:rsqrt|rcp)(?:14|28)?(?:ss|ps|sd|pd)) ')
FUNCTION = re.compile(r'^[0-9a-f]+ <(.*)>:$')


def estimate_users(program):
    """The functions whose code holds an estimate instruction, with the instruction."""
    dump = subprocess.Popen(['objdump', '-d', '-C', '--no-show-raw-insn', program], stdout=subprocess.PIPE, text=True)
    users, function = set(), '?'
    for line in dump.stdout:
        named = FUNCTION.match(line)
        if named:
            function = named.group(1)
            continue
        found = ESTIMATE.search(line)
        if found:
            users.add((function, found.group(1)))
    if dump.wait() != 0:
        raise SystemExit('check-portable-math: objdump failed on ' + program)
    return sorted(users)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    findings = []
    libm = math_library(program)
    if libm is not None:
        dispatched = {fields[2].split('@')[0] for fields in symbols([libm]) if len(fields) == 3 and fields[1] == 'i'}
        dispatched = {name for name in dispatched if not EXACT.match(name)}
        imported = {fields[1].split('@')[0] for fields in symbols(['--undefined-only', program]) if len(fields) == 2}
        findings += [f'{program}: imports {name}, which the C library picks by processor; '
                     'use platform/processor/PortableMath.h' for name in sorted(imported & dispatched)]
    findings += [f'{program}: {function} uses {instruction}, an estimate whose bits each make of processor '
                 'defines; compute it exactly' for function, instruction in estimate_users(program)]
    for finding in findings:
        print(finding)
    print(f'check-portable-math: {len(findings)} findings')
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main())
