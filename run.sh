#!/usr/bin/env bash
# Installs what is missing, builds the program and runs the main job:
# the benchmark run on the project's own sample data (headless without a display).
source "$(dirname "$0")/scripts/common.sh"
install_dependencies
build_tree "$VALLORN_ROOT/build/release"
cd "$VALLORN_ROOT/build/release"
exec ./game/shell/vallorn -benchmark -nolauncher "$@"
