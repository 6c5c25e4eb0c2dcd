#!/usr/bin/env bash
# Three vallorn-station processes on the loopback: a host and two joiners call each other's
# counters, then one joiner vanishes (ends without leaving). The host and the other joiner
# see its station go through the fault processing: both then hold every object under the
# same master and version (the vanished joiner's counter now has one of them as master),
# call every counter once more and end through the teardown, the joiner leaving first,
# with no time-out on the way. Each process has its own deadline; the script waits for
# all of them and fails when any did.
#   session-vanish.sh STATION [options...]
set -euo pipefail
station=$1
shift
source "$(dirname "$0")/station-common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$station" --host --stations 3 --vanished 1 --deadline-ms 90000 --seed 5 "$@" >"$out/host" 2>&1 &
host=$!
port=$(wait_for_port "$out/host" "$host")
if [ -z "$port" ]; then
  echo "the host printed no port"; cat "$out/host"; kill "$host" 2>/dev/null || true; exit 1
fi
"$station" --join "127.0.0.1:$port" --stations 3 --vanished 1 --amount 7 --deadline-ms 80000 --seed 11 "$@" \
  >"$out/staying" 2>&1 &
staying=$!
"$station" --join "127.0.0.1:$port" --stations 3 --vanish 1 --amount 8 --deadline-ms 60000 --seed 12 "$@" \
  >"$out/vanishing" 2>&1 &
vanishing=$!
status=0
for pid in "$vanishing" "$staying" "$host"; do wait "$pid" || status=1; done
for name in host staying vanishing; do echo "--- $name"; cat "$out/$name"; done
grep -q '^RESULT ok host: 2 joined.* 1 left, 1 vanished, terminated yes$' "$out/host" || status=1
grep -q '^RESULT ok joiner: .* 1 vanished and the counters still answered yes, terminated yes$' "$out/staying" || status=1
grep -q '^RESULT ok joiner: vanishing' "$out/vanishing" || status=1
# The vanished station went through the fault processing at both that stayed; the host
# tells it from the joiner whose termination it granted.
[ "$(grep -c '^GONE without leaving' "$out/host")" -eq 1 ] || status=1
[ "$(grep -c '^GONE: ' "$out/staying")" -eq 1 ] || status=1
# Its mortal counter went with it; its lasting one has a new master.
vanished=$(sed -n 's/^JOINED as station \(0x[0-9a-f]*\) .*/\1/p' "$out/vanishing")
mortal=$(sed -n 's/^PUBLISHED mortal counter \(0x[0-9a-f]*\)$/\1/p' "$out/vanishing")
for name in host staying; do
  grep -q "^GONE counter $mortal, which did not survive its master\$" "$out/$name" || status=1
done
check_same_masters "$vanished" "$out/host" "$out/staying" || status=1
check_clean_teardown "$out/host" "$out/staying" || status=1
exit $status
