#!/usr/bin/env bash
# Installs what is missing, builds and runs every test twice: plainly, then under
# AddressSanitizer + UndefinedBehaviorSanitizer; between them the threaded tests of the
# job system run under ThreadSanitizer. Ends with CTest's summary.
source "$(dirname "$0")/scripts/common.sh"
install_dependencies
jobs=$(nproc)

build_tree "$VALLORN_ROOT/build/release"
(cd "$VALLORN_ROOT/build/release" && ctest --output-on-failure --parallel "$jobs")

# ThreadSanitizer brings its own global new: a build without the replaced one, and only
# the tests whose threads it is there to check.
VALLORN_BUILD_TARGET=engine_core_tests build_tree "$VALLORN_ROOT/build/tsan" \
  -DVALLORN_SANITIZE=thread -DVALLORN_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 "$VALLORN_ROOT/build/tsan/tests/engine/core/engine_core_tests" --gtest_brief=1 \
  --gtest_filter='JobSystemTest.*:*ChainTest.*:OneHeldWorkerTest.*:CalcSkeletonJobTest.*'

build_tree "$VALLORN_ROOT/build/asan" -DVALLORN_SANITIZE=address -DVALLORN_BUILD_BENCH=OFF
(cd "$VALLORN_ROOT/build/asan" &&
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --parallel "$jobs")
