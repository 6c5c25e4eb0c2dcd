#!/usr/bin/env bash
# Installs what is missing, builds the program and runs the main job:
# the benchmark run on the project's own sample data (headless without a display).
# The build packs data/ into build/release/data, the folder the program runs in.
source "$(dirname "$0")/scripts/common.sh"
install_dependencies
# Only the program and its packed data (the program depends on them): the benchmarks are
# built here on demand for their figures (test.sh's tree checks that they run); the tests
# live in test.sh's trees of their own.
build_release_tree
cd "$VALLORN_ROOT/build/release/data"
exec ../game/shell/vallorn -benchmark -nolauncher "$@"
