#!/usr/bin/env bash
# Builds every fuzz target (clang, AddressSanitizer + UndefinedBehaviorSanitizer, in
# build/fuzz) and runs each for a few seconds over the seeds of fuzz/seeds, so that a target
# that no longer builds, stops at its first input or crashes early is seen.
#   scripts/fuzz-all.sh [SECONDS_PER_TARGET (default 5)] [TARGET-NAME-REGEX]
# Runs as many targets at once as there are processors (VALLORN_FUZZ_JOBS sets another count).
# Prints per target the inputs run, the inputs a second and whether it found anything;
# a finding's input is kept in build/fuzz/findings/ (rerun it: TARGET FILE). Exits 1 if any
# target found something. A longer run of one target: see fuzz/CMakeLists.txt.
source "$(dirname "$0")/common.sh"
install_dependencies "${VALLORN_CLANG_PACKAGES[@]}"
seconds=${1:-5}
pattern=${2:-.}
tree=$VALLORN_ROOT/build/fuzz

# The libraries compile in unity batches (each file also compiles alone in CI's check);
# the targets' own files compile alone.
CC=clang CXX=clang++ VALLORN_BUILD_TARGET=vallorn_fuzz build_tree "$tree" -DCMAKE_BUILD_TYPE=Check -DVALLORN_SANITIZE=address \
  -DVALLORN_BUILD_FUZZ=ON -DVALLORN_BUILD_TESTS=OFF -DVALLORN_BUILD_BENCH=OFF \
  -DVALLORN_LINKER=lld -DCMAKE_UNITY_BUILD=ON

findings=$tree/findings
work=$tree/fuzz-runs
rm -rf "$work"
mkdir -p "$findings" "$work"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=${VALLORN_FUZZ_JOBS:-$(nproc)}

# One target's run over a fresh copy of the seeds; its line goes to $work/NAME.result.
run_target() {
  local name=$1 corpus=$work/$1 log=$work/$1.log status runs rate result
  mkdir -p "$corpus"
  cp "$VALLORN_ROOT"/fuzz/seeds/* "$corpus"/
  (cd "$work" && timeout --kill-after=10 $((seconds + 60)) "$tree/fuzz/$name" \
    -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$corpus" >"$log" 2>&1) && status=0 || status=$?
  runs=$(awk '/stat::number_of_executed_units:/ {print $2}' "$log")
  rate=$(awk '/stat::average_exec_per_sec:/ {print $2}' "$log")
  result=clean
  if [ "$status" -ne 0 ]; then
    result="FOUND (exit $status): $(grep -m1 -E 'ERROR: |runtime error|==[0-9]+==' "$log" || tail -1 "$log")"
  fi
  printf '%-36s %10s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$result" >"$work/$name.result"
}

printf '%-36s %10s %10s  %s\n' target inputs inputs/s result
for name in $(ninja -C "$tree" -t targets all | sed -n 's|^fuzz/\(fuzz_[A-Za-z0-9_]*\): CXX_EXECUTABLE_LINKER.*|\1|p' | sort); do
  [[ $name =~ $pattern ]] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
done
wait
cat "$work"/*.result
found=$({ grep -l 'FOUND' "$work"/*.result || true; } | xargs -r -n1 basename | sed 's/\.result$//' | tr '\n' ' ')
if [ -n "$found" ]; then
  echo "Found something: $found(logs in $work, inputs in $findings)"
  exit 1
fi
