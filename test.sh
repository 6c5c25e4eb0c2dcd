#!/usr/bin/env bash
# Installs what is missing, builds and runs every test twice: plainly, then under
# AddressSanitizer + UndefinedBehaviorSanitizer. Ends with CTest's summary.
source "$(dirname "$0")/scripts/common.sh"
install_dependencies
jobs=$(nproc)

build_tree "$VALLORN_ROOT/build/release"
(cd "$VALLORN_ROOT/build/release" && ctest --output-on-failure --parallel "$jobs")

build_tree "$VALLORN_ROOT/build/asan" -DVALLORN_SANITIZE=address -DVALLORN_BUILD_BENCH=OFF
(cd "$VALLORN_ROOT/build/asan" &&
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --parallel "$jobs")
