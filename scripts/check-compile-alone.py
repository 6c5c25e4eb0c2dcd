#!/usr/bin/env python3
"""Compiles each source file of a configured tree on its own, syntax only, in parallel.

Usage: check-compile-alone.py BUILD_DIR [--jobs N]

The unity batches of the test and release trees compile files 64 at a time, so a file
that uses a header it does not include builds there whenever a neighbour in its batch
includes it, and fails only when compiled alone (as an editor, a tool or another build
type compiles it). This reads BUILD_DIR/compile_commands.json (a tree configured without
unity batches: configuring is enough, nothing has to be built), takes each source file of
the program, the packer, the benchmarks and the fuzz targets (everything outside tests/,
whose support files are compiled with the tests) and runs its own compile command with
-fsyntax-only. Prints every file that fails with the compiler's messages; exits 1 if any.
"""

import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Options that name an output: dropped with their value, the syntax check writes nothing.
OUTPUT_OPTIONS = {"-o", "-MF", "-MT", "-MQ"}
OUTPUT_FLAGS = {"-c", "-MD", "-MMD"}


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


def check(entry):
    result = subprocess.run(syntax_command(entry), cwd=entry["directory"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return entry["file"], result.returncode, result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()

    with open(os.path.join(args.build_dir, "compile_commands.json")) as file:
        entries = json.load(file)
    if any("/Unity/unity_" in entry["file"] for entry in entries):
        sys.exit(f"{args.build_dir} compiles in unity batches: configure a tree without them")
    # A file built into several targets (a fuzz target's own copy of a library file) is
    # checked once.
    by_file = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if checked_source(path) and path not in by_file:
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
