#!/usr/bin/env bash
# One line per benchmark pair of the optimised tree: our time, the reference's, their
# ratio, the counters that show both did the work right, and the machine's load.
#
#   scripts/bench-report.sh                    # every pair, tree build/release
#   scripts/bench-report.sh heap instances     # the pairs of these benchmarks only
#   VALLORN_BENCH_TREE=build/rel VALLORN_BENCH_REPETITIONS=5 scripts/bench-report.sh
#
# Each benchmark program runs once with its pairs' cases interleaved in random order,
# repeated (3 times by default); the times are the medians of the repetitions, so a
# passing burst of load on a shared machine moves both sides of a pair alike. The pairs
# are listed in scripts/bench-pairs.txt.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=${VALLORN_BENCH_TREE:-$root/build/release}
repetitions=${VALLORN_BENCH_REPETITIONS:-3}
pairs_file=$root/scripts/bench-pairs.txt

if [ ! -f "$tree/CMakeCache.txt" ]; then
  echo "bench-report: no optimised tree at $tree (run ./run.sh first, or set VALLORN_BENCH_TREE)" >&2
  exit 2
fi

# The benchmarks to run: those named on the command line, else every one in the list.
mapfile -t benches < <(if [ $# -gt 0 ]; then printf '%s\n' "$@"; else
  grep -v '^\s*\(#\|$\)' "$pairs_file" | awk -F' *[|] *' '{print $1}' | uniq; fi)

targets=()
for bench in "${benches[@]}"; do targets+=("bench_$bench"); done
cmake --build "$tree" --target "${targets[@]}" >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

for bench in "${benches[@]}"; do
  program=$tree/bench/$bench/bench_$bench
  # Exact names, so a pair's case is never mixed with a longer one that starts alike.
  filter=$(grep -v '^\s*\(#\|$\)' "$pairs_file" | awk -F' *[|] *' -v b="$bench" '$1 == b {print $2; print $3}' | sort -u |
    sed 's/[][().*+?^$|\\]/\\&/g; s/^/^/; s/$/$/' | paste -sd'|')
  uptime | sed 's/.*load average: //' > "$results/$bench.load"
  "$program" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=false \
    --benchmark_format=json --benchmark_out="$results/$bench.json" --benchmark_out_format=json >/dev/null 2>&1 ||
    echo "bench-report: $bench failed" >&2
  uptime | sed 's/.*load average: //' >> "$results/$bench.load"
done

python3 - "$pairs_file" "$results" "${benches[@]}" <<'EOF'
import json, os, statistics, sys

pairs_file, results, benches = sys.argv[1], sys.argv[2], sys.argv[3:]
pairs = [[field.strip() for field in line.split('|')] for line in open(pairs_file)
         if line.strip() and not line.lstrip().startswith('#')]

def runs(bench):
    path = os.path.join(results, bench + '.json')
    if not os.path.exists(path):
        return {}
    found = {}
    for run in json.load(open(path)).get('benchmarks', []):
        if run.get('run_type') != 'iteration':
            continue
        found.setdefault(run['run_name'], []).append(run)
    return found

# Whole counts and hashes whole (below 2^53 a double holds them exactly), so two sides'
# answers compare to the last digit; other values to six figures.
def shown(value):
    if float(value).is_integer() and abs(value) < 2 ** 53:
        return str(int(value))
    return f'{value:.6g}'

def counters(run):
    skip = {'name', 'run_name', 'run_type', 'repetitions', 'repetition_index', 'threads', 'iterations',
            'real_time', 'cpu_time', 'time_unit', 'family_index', 'per_family_instance_index',
            'aggregate_name', 'aggregate_unit', 'items_per_second', 'bytes_per_second', 'label', 'error_occurred',
            'error_message'}
    return ' '.join(f'{k}={shown(v)}' for k, v in run.items() if k not in skip and isinstance(v, (int, float)))

def median_ns(found):
    scale = {'ns': 1.0, 'us': 1e3, 'ms': 1e6, 's': 1e9}
    return statistics.median(r['real_time'] * scale[r['time_unit']] for r in found)

def show(ns):
    for unit, size in (('s', 1e9), ('ms', 1e6), ('us', 1e3)):
        if ns >= size:
            return f'{ns / size:.3g} {unit}'
    return f'{ns:.3g} ns'

print(f'{"bench":<18} {"ours":<44} {"reference":<36} {"ours":>10} {"ref":>10} {"ratio":>7}  counters (ours | ref)  load (before; after)')
for bench in benches:
    found = runs(bench)
    load = open(os.path.join(results, bench + '.load')).read().split('\n')
    load = '; '.join(l for l in load if l)
    for pair in pairs:
        if pair[0] != bench:
            continue
        ours, ref = found.get(pair[1]), found.get(pair[2])
        if not ours or not ref:
            print(f'{bench:<18} {pair[1]:<44} {pair[2]:<36} {"missing":>10}')
            continue
        a, b = median_ns(ours), median_ns(ref)
        print(f'{bench:<18} {pair[1]:<44} {pair[2]:<36} {show(a):>10} {show(b):>10} {a / b:7.2f}  '
              f'{counters(ours[-1])} | {counters(ref[-1])}  load {load}')
EOF
