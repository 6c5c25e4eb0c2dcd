#!/usr/bin/env python3
"""Checks the folders' uses against scripts/layers.txt: every #include of a listed
folder names a header of its own folder or of a lower one, and each folder's library
(vallorn_library in its CMakeLists.txt) declares the libraries of the folders it includes.
Prints one line per finding and exits 1 when there is any.

usage: check-layers.py [PROJECT_ROOT]"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.inl', '.c', '.cc', '.cpp')
SKIPPED_DIRS = {'CMakeFiles', '.git'}
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)
LIBRARY = re.compile(r'vallorn_library\(\s*(\w+)(.*?)\)', re.S)
LIBRARY_KEYWORDS = {'SOURCES', 'DEPS', 'PRIVATE_DEPS', 'HEADER_DEPS'}


def read_layers(path):
    """The listed folders, lowest first."""
    layers = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            folder = line.split('#', 1)[0].strip()
            if folder:
                layers.append(folder.rstrip('/'))
    return layers


def folder_of(path, layers):
    """The longest listed folder holding the project-relative path, or None."""
    best = None
    for folder in layers:
        if (path == folder or path.startswith(folder + '/')) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def source_files(root, tops):
    for top in sorted(tops):
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root)


def declared_libraries(root, layers):
    """Per folder with a library of its own: (CMakeLists path, library, declared libraries)."""
    libraries = {}
    for folder in layers:
        for directory, subdirs, files in os.walk(os.path.join(root, folder)):
            subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS)
            relative = os.path.relpath(directory, root)
            if folder_of(relative, layers) != folder or 'CMakeLists.txt' not in files:
                continue
            cmake = os.path.join(relative, 'CMakeLists.txt')
            with open(os.path.join(root, cmake), encoding='utf-8') as f:
                text = re.sub(r'#[^\n]*', '', f.read())
            for match in LIBRARY.finditer(text):
                words = match.group(2).split()
                declared, section = set(), None
                for word in words:
                    if word in LIBRARY_KEYWORDS:
                        section = word
                    elif section in ('DEPS', 'PRIVATE_DEPS', 'HEADER_DEPS'):
                        declared.add(word)
                libraries.setdefault(folder, []).append((cmake, match.group(1), declared))
    return libraries


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    root = os.path.abspath(root)
    layers = read_layers(os.path.join(root, 'scripts', 'layers.txt'))
    rank = {folder: index for index, folder in enumerate(layers)}
    tops = {folder.split('/')[0] for folder in layers}
    libraries = declared_libraries(root, layers)
    library_of = {folder: [name for _, name, _ in entries] for folder, entries in libraries.items()}

    findings = []
    used = {}  # folder -> {used folder: first including file}
    for path in source_files(root, tops):
        folder = folder_of(path, layers)
        if folder is None:
            findings.append(f'{path}: its folder is not in scripts/layers.txt')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            target = match.group(2)
            if target.split('/')[0] not in tops:
                continue  # a system header or one beside the file
            if match.group(1) == '<' and not os.path.exists(os.path.join(root, target)):
                continue  # a system header whose folder shares a name with ours (<net/if.h>)
            line = text.count('\n', 0, match.start()) + 1
            target_folder = folder_of(target, layers)
            if target_folder is None:
                findings.append(f'{path}:{line}: includes {target}, whose folder is not in scripts/layers.txt')
            elif rank[target_folder] > rank[folder]:
                findings.append(f'{path}:{line}: {folder} includes {target} from {target_folder}, a higher layer')
            elif target_folder != folder:
                used.setdefault(folder, {}).setdefault(target_folder, f'{path}:{line}')

    for folder, entries in sorted(libraries.items()):
        for target_folder, where in sorted(used.get(folder, {}).items()):
            needed = library_of.get(target_folder)
            if not needed:
                continue  # headers only: nothing to link
            for cmake, name, declared in entries:
                if not declared.intersection(needed):
                    findings.append(f'{cmake}: {name} uses {target_folder} ({where}) '
                                    f'without declaring {" or ".join(needed)}')

    for finding in findings:
        print(finding)
    print(f'check-layers: {len(findings)} findings')
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main())
