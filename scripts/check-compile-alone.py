#!/usr/bin/env python3
"""Compiles each source file and header of a configured tree on its own, syntax only, in parallel.

Usage: check-compile-alone.py BUILD_DIR [--jobs N]

The unity batches of the test and release trees compile files 64 at a time, so a file
that uses a header it does not include builds there whenever a neighbour in its batch
includes it, and fails only when compiled alone (as an editor, a tool or another build
type compiles it). This reads BUILD_DIR/compile_commands.json (a tree configured without
unity batches: configuring is enough, nothing has to be built), takes each source file of
the program, the packer, the benchmarks and the fuzz targets (everything outside tests/,
whose support files are compiled with the tests) and runs its own compile command with
-fsyntax-only. Each header of the project's folders, the tests' included, is compiled the
same way as a unit of its own, with every include folder and definition of the tree. Prints
every file that fails with the compiler's messages; exits 1 if any.

Compiling every file alone costs about as much as building the tree without unity batches
(half an hour on two cores today). With --since REV only the files a change since REV can
have broken are compiled: the files it changed or added, and every file that includes,
directly or through other headers, a header the change took an #include line out of.
A file that compiled alone at REV fails alone afterwards only if its own text or its
include chain lost something, so when REV passed, this finds every new failure. Without a
readable REV (a shallow clone) every file is compiled.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Options that name an output: dropped with their value, the syntax check writes nothing.
OUTPUT_OPTIONS = {"-o", "-MF", "-MT", "-MQ"}
OUTPUT_FLAGS = {"-c", "-MD", "-MMD"}


# The folders whose headers are compiled alone (the benchmarks' few headers need each
# benchmark's own baseline).
HEADER_FOLDERS = ("platform", "engine", "game", "bfx", "net", "online", "tools", "tests")
# Options that set where headers are found and what is defined, with or without their value
# in the same word.
SEARCH_OPTIONS = ("-I", "-isystem", "-D")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], check=True, capture_output=True,
                           text=True).stdout


def files_a_change_can_break(since):
    """The root-relative files changed since `since` and the files that include a header
    whose #include lines the change took out; None when `since` cannot be read."""
    try:
        git("rev-parse", "--verify", "--quiet", since + "^{commit}")
        changed = set(git("diff", "--name-only", "--diff-filter=AMR", since).split())
        changed |= set(git("ls-files", "--others", "--exclude-standard").split())
        lost_includes = [path for path in changed if path.endswith(".h") and re.search(
            r'^-\s*#\s*include', git("diff", since, "--", path), re.MULTILINE)]
    except subprocess.CalledProcessError:
        return None
    included_by = {}
    for path in git("ls-files", "*.h", "*.cpp").split():
        try:
            with open(os.path.join(ROOT, path), errors="replace") as file:
                text = file.read()
        except FileNotFoundError:
            continue
        for header in INCLUDE.findall(text):
            included_by.setdefault(header, set()).add(path)
    reached = set(changed)
    pending = list(lost_includes)
    while pending:
        for user in included_by.get(pending.pop(), ()):
            if user not in reached:
                reached.add(user)
                pending.append(user)
    return reached


def checked_source(path):
    relative = os.path.relpath(path, ROOT)
    return not relative.startswith(("..", "tests" + os.sep, "build" + os.sep))


def syntax_command(entry):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    command = []
    skip_next = False
    for word in words:
        if skip_next:
            skip_next = False
        elif word in OUTPUT_OPTIONS:
            skip_next = True
        elif word not in OUTPUT_FLAGS:
            command.append(word)
    return command + ["-fsyntax-only"]


def header_entries(entries, root_dir):
    """One syntax-only entry per project header: the first source's compile command with the
    include folders and definitions of every source, so a header is checked with what any
    library that uses it may bring."""
    first = syntax_command(entries[0])
    base = [word for word in first if word != entries[0]["file"] and not word.endswith(entries[0]["file"])]
    base = [word for word in base if not word.startswith(SEARCH_OPTIONS)]
    search = []
    for entry in entries:
        words = syntax_command(entry)
        for index, word in enumerate(words):
            option = word
            if word in SEARCH_OPTIONS and index + 1 < len(words):
                option = word + words[index + 1]
            if option.startswith(SEARCH_OPTIONS) and option not in SEARCH_OPTIONS and option not in search:
                search.append(option)
    headers = [path for path in git("ls-files", *[f"{folder}/*.h" for folder in HEADER_FOLDERS]).split()]
    return [{"directory": entries[0]["directory"], "file": os.path.join(root_dir, header),
             "arguments": base + search + ["-x", "c++", "-Wno-pragma-once-outside-header",
                                           os.path.join(root_dir, header)]}
            for header in headers]


def check(entry):
    result = subprocess.run(syntax_command(entry), cwd=entry["directory"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return entry["file"], result.returncode, result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--since", metavar="REV",
                        help="only the files a change since REV can have broken")
    args = parser.parse_args()
    wanted = files_a_change_can_break(args.since) if args.since else None
    if args.since and wanted is None:
        print(f"{args.since} cannot be read: every file is compiled alone")

    with open(os.path.join(args.build_dir, "compile_commands.json")) as file:
        entries = json.load(file)
    if any("/Unity/unity_" in entry["file"] for entry in entries):
        sys.exit(f"{args.build_dir} compiles in unity batches: configure a tree without them")
    entries += header_entries(entries, ROOT)
    # A file built into several targets (a fuzz target's own copy of a library file) is
    # checked once.
    by_file = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if wanted is not None and os.path.relpath(path, ROOT) not in wanted:
            continue
        if (checked_source(path) or path.endswith(".h")) and path not in by_file:
            by_file[path] = dict(entry, file=path)

    start = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for path, code, output in pool.map(check, sorted(by_file.values(), key=lambda e: e["file"])):
            if code != 0:
                failed.append(os.path.relpath(path, ROOT))
                print(output, end="", flush=True)
    seconds = time.monotonic() - start
    print(f"Compiled {len(by_file)} files alone in {seconds:.0f} s: "
          + (f"{len(failed)} failed:\n  " + "\n  ".join(failed) if failed else "each includes what it uses"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
