#!/usr/bin/env bash
# Three stations, one of them joining through another joiner: a host, a joiner that joins
# from the host's port and prints the port it listens on, and a third that joins from that
# joiner's port, is redirected to the session master and joins there (it is welcomed
# through the host's port). All three call each other's counters and the joiners leave
# cleanly. Each process has its own deadline; the script fails when any of them did.
#   session-redirect.sh STATION [options...]
set -euo pipefail
station=$1
shift
source "$(dirname "$0")/station-common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$station" --host --stations 3 --deadline-ms 60000 --seed 9 "$@" >"$out/host" 2>&1 &
host=$!
port=$(wait_for_port "$out/host" "$host")
if [ -z "$port" ]; then
  echo "the host printed no port"; cat "$out/host"; kill "$host" 2>/dev/null || true; exit 1
fi
"$station" --join "127.0.0.1:$port" --stations 3 --amount 7 --deadline-ms 55000 --seed 31 "$@" >"$out/first" 2>&1 &
first=$!
status=0
relay=$(wait_for_port "$out/first" "$first")
if [ -z "$relay" ]; then
  echo "the first joiner printed no port"; status=1
else
  "$station" --join "127.0.0.1:$relay" --stations 3 --amount 8 --deadline-ms 50000 --seed 32 "$@" \
    >"$out/redirected" 2>&1 || status=1
fi
wait "$first" || status=1
wait "$host" || status=1
for name in host first redirected; do echo "--- $name"; cat "$out/$name" 2>/dev/null || true; done
grep -q '^RESULT ok host: 2 joined, 0 denied, 2 counters called (2 answered), 2 calls served' "$out/host" || status=1
grep -q '^RESULT ok joiner' "$out/first" || status=1
grep -q '^RESULT ok joiner' "$out/redirected" || status=1
check_clean_teardown "$out/host" "$out/first" "$out/redirected" || status=1
# Asked at the first joiner's port, welcomed through the session master's.
grep -q "^JOINED as station 0x[0-9a-f]* through port $port\$" "$out/redirected" || status=1
[ "$relay" != "$port" ] || status=1
exit $status
