#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Ends with CTest's summary.
#   1. the structure checks (one definition per class, folders only using lower ones), and
#      the source files of the program, the packer, the benchmarks and the fuzz targets and
#      the headers that the commit can have broken compiled on their own (syntax only, with
#      clang, which the fuzz targets need);
#   2. the optimised program as ./run.sh builds it (the same function and flags), its main
#      job run, and its debug information and code checked (one definition per class,
#      processor-independent math);
#   3. the test tree, the one build of everything: AddressSanitizer + UndefinedBehaviorSanitizer
#      with assertions on, every target compiled in unity batches; each test program whole in
#      shuffled order (case by case after a failure, to name the case; the program's own
#      test runs its main job under the sanitizers) and each benchmark for a moment;
#   4. the threaded tests (label "threads") under ThreadSanitizer;
#   5. the physics, collision and animation programs once more with the C library's
#      processor-specific math paths masked.
source "$(dirname "$0")/scripts/common.sh"
install_dependencies
jobs=$(nproc)

"$VALLORN_ROOT/scripts/check-structure.sh"
# Each file compiled alone costs as much as a build without unity batches: CI compiles the
# source files and headers the commit can have broken (against its first parent, the main line before a merge; a
# shallow clone, or VALLORN_CHECK_SINCE=, compiles every file).
since=${VALLORN_CHECK_SINCE-HEAD^}
"$VALLORN_ROOT/scripts/check-compile-alone.sh" ${since:+--since "$since"}

# What a newcomer's ./run.sh builds and runs: a missing include, a warning only -O2 gives or a
# fault only the optimised program has fails here.
build_release_tree
(cd "$VALLORN_ROOT/build/release/data" && ../game/shell/vallorn -benchmark -nolauncher)
python3 "$VALLORN_ROOT/scripts/check-one-definition.py" "$VALLORN_ROOT/build/release/game/shell/vallorn"
python3 "$VALLORN_ROOT/scripts/check-portable-math.py" "$VALLORN_ROOT/build/release/game/shell/vallorn"

build_tree "$VALLORN_ROOT/build/asan" -DCMAKE_BUILD_TYPE=Check -DVALLORN_SANITIZE=address \
  -DVALLORN_BUILD_BENCH=ON -DVALLORN_LINKER=lld -DCMAKE_UNITY_BUILD=ON
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$VALLORN_ROOT/build/asan" && ctest --output-on-failure --parallel "$jobs")

# ThreadSanitizer brings its own global new: a build without the replaced one, of only the
# tests whose threads it is there to check.
VALLORN_BUILD_TARGET=vallorn_tests build_tree "$VALLORN_ROOT/build/tsan" -DCMAKE_BUILD_TYPE=Check -DVALLORN_SANITIZE=thread \
  -DVALLORN_BUILD_BENCH=OFF -DVALLORN_TESTS_LABEL=threads -DVALLORN_LINKER=lld -DCMAKE_UNITY_BUILD=ON
(cd "$VALLORN_ROOT/build/tsan" && TSAN_OPTIONS=halt_on_error=1 \
  ctest --output-on-failure --parallel "$jobs" -L threads)

# The C library picks some math functions by processor, and the simulation's results must
# not follow: the physics, collision and animation programs run once more with its FMA, AVX2
# and AVX-512 paths masked, so a stored result that holds only on one kind of processor
# fails on any machine that has them.
(cd "$VALLORN_ROOT/build/asan" && GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4,-AVX512F \
  ctest --output-on-failure --parallel "$jobs" -R '^(engine_(physics|collision|anim)|game_physics)')
