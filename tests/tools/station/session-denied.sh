#!/usr/bin/env bash
# A host that denies the first join it is asked to approve, with the game's own outcome:
# that joiner reports the denial and its outcome, the host prints the denial and goes on,
# and a second joiner then joins, calls the host's counter and leaves cleanly. Each
# process has its own deadline; the script fails when any of them did.
#   session-denied.sh STATION [options...]
set -euo pipefail
station=$1
shift
source "$(dirname "$0")/station-common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$station" --host --stations 2 --deny 1 --deadline-ms 60000 --seed 7 "$@" >"$out/host" 2>&1 &
host=$!
port=$(wait_for_port "$out/host" "$host")
if [ -z "$port" ]; then
  echo "the host printed no port"; cat "$out/host"; kill "$host" 2>/dev/null || true; exit 1
fi
status=0
"$station" --join "127.0.0.1:$port" --expect-denial 1 --deadline-ms 30000 --seed 21 "$@" >"$out/denied" 2>&1 || status=1
"$station" --join "127.0.0.1:$port" --stations 2 --amount 7 --deadline-ms 50000 --seed 22 "$@" >"$out/joiner" 2>&1 ||
  status=1
wait "$host" || status=1
for name in host denied joiner; do echo "--- $name"; cat "$out/$name"; done
grep -q '^RESULT ok host: 1 joined, 1 denied,' "$out/host" || status=1
[ "$(grep -c '^DENIED station 0x[0-9a-f]* with outcome 0x8006f001$' "$out/host")" -eq 1 ] || status=1
grep -q '^RESULT ok joiner: denied with outcome 0x8006f001$' "$out/denied" || status=1
grep -q '^RESULT ok joiner' "$out/joiner" || status=1
check_clean_teardown "$out/host" "$out/joiner" || status=1
exit $status
