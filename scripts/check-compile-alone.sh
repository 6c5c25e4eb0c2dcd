#!/usr/bin/env bash
# Every source file of the program, the packer, the benchmarks and the fuzz targets, and
# every header of the project, compiles on its own: configures build/alone with clang (the fuzz targets need it; the
# tree is only configured, and builds no more than the sources it generates) and compiles each file alone, syntax only, in
# parallel (scripts/check-compile-alone.py). clang also keeps the libraries that the fuzz
# targets link buildable by it.
#   check-compile-alone.sh                 every file and header (about an hour on two cores)
#   check-compile-alone.sh --since REV     what a change since REV can have broken (CI:
#                                          the commit's first parent, HEAD^)
source "$(dirname "$0")/common.sh"
install_dependencies "${VALLORN_CLANG_PACKAGES[@]}"
CXX=clang++ CC=clang cmake -S "$VALLORN_ROOT" -B "$VALLORN_ROOT/build/alone" -G Ninja \
  -DVALLORN_BUILD_FUZZ=ON -DVALLORN_BUILD_TESTS=OFF -DVALLORN_BUILD_BENCH=ON >/dev/null
# The generated network classes are included by name like written headers.
ninja -C "$VALLORN_ROOT/build/alone" vallorn_generated_sources >/dev/null
python3 "$VALLORN_ROOT/scripts/check-compile-alone.py" "$VALLORN_ROOT/build/alone" "$@"
