#!/usr/bin/env bash
# A host and a joiner that finds it through LAN discovery: the joiner probes the host's
# LAN port on the loopback, lists the session of its own product with the host's port,
# joins it there, calls the host's counter, prints its clock's offset and leaves through
# the kit's teardown. Each process has its own deadline; the script fails when any did.
#   session-discover.sh STATION [options...]
set -euo pipefail
station=$1
shift
source "$(dirname "$0")/station-common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$station" --host --stations 2 --deadline-ms 60000 --seed 17 "$@" >"$out/host" 2>&1 &
host=$!
port=$(wait_for_port "$out/host" "$host")
lan=$(sed -n 's/^LAN PORT \([0-9]*\)$/\1/p' "$out/host")
if [ -z "$port" ] || [ -z "$lan" ] || [ "$lan" = 0 ]; then
  echo "the host printed no port or LAN port"; cat "$out/host"; kill "$host" 2>/dev/null || true; exit 1
fi
status=0
"$station" --discover "$lan" --stations 2 --amount 9 --deadline-ms 50000 --seed 18 "$@" >"$out/joiner" 2>&1 || status=1
wait "$host" || status=1
for name in host joiner; do echo "--- $name"; cat "$out/$name"; done
[ "$(grep -c '^DISCOVERED ' "$out/joiner")" -eq 1 ] || status=1
grep -q "^DISCOVERED session vallorn-station of vallorn-station at port $port\$" "$out/joiner" || status=1
grep -q "^JOINED as station 0x[0-9a-f]* through port $port\$" "$out/joiner" || status=1
grep -q '^CLOCK offset -\?[0-9]* ms after [0-9]* responses, synchronised$' "$out/joiner" || status=1
grep -q '^RESULT ok host: 1 joined' "$out/host" || status=1
grep -q '^RESULT ok joiner' "$out/joiner" || status=1
check_clean_teardown "$out/host" "$out/joiner" || status=1
exit $status
