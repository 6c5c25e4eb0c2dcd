#!/usr/bin/env python3
"""Checks that no class or struct is defined in two headers of the program: two definitions
of one name in one namespace are undefined behaviour once both are linked, even when the
binary's check cannot tell them apart (two interfaces of the same size). Reads the
definitions at the start of a line in the headers of the program's folders, each under the
namespace its file opens first. Prints one line per finding and exits 1 when there is any.

usage: check-header-classes.py [PROJECT_ROOT]"""
import os
import re
import sys

FOLDERS = ('platform', 'engine', 'bfx', 'online', 'game', 'tools')
SKIPPED_DIRS = {'CMakeFiles', '.git'}
NAMESPACE = re.compile(r'^namespace\s+([A-Za-z_][\w:]*)\s*\{', re.M)
DEFINITION = re.compile(r'^(?:class|struct)\s+([A-Za-z_]\w*)(?:\s+final)?\s*(?::[^;{]*)?\{', re.M)


def headers(root):
    for folder in FOLDERS:
        for directory, subdirs, files in os.walk(os.path.join(root, folder)):
            subdirs[:] = [d for d in subdirs if d not in SKIPPED_DIRS]
            for name in files:
                if name.endswith('.h'):
                    yield os.path.join(directory, name)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    places = {}
    for path in headers(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        opened = NAMESPACE.search(text)
        namespace = opened.group(1) if opened else ''
        for match in DEFINITION.finditer(text):
            places.setdefault((namespace, match.group(1)), []).append(os.path.relpath(path, root))
    findings = [(key, paths) for key, paths in sorted(places.items()) if len(paths) > 1]
    for (namespace, name), paths in findings:
        print(f'{namespace}::{name} defined in {len(paths)} headers: {", ".join(sorted(paths))}')
    print(f'check-header-classes: {len(findings)} findings')
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main())
