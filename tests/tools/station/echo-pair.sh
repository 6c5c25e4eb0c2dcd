#!/usr/bin/env bash
# Two vallorn-station processes on the loopback: one listens, the other connects, sends
# messages of mixed sizes (fragmented ones among them) through a lossy emulator and checks
# every echo. Each process has its own deadline; the script waits for both.
set -euo pipefail
station=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$station" listen --deadline-ms 60000 --seed 11 >"$out/listener" 2>&1 &
listener=$!
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$out/listener")
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "the listener printed no port"; cat "$out/listener"; kill "$listener" 2>/dev/null || true; exit 1
fi
status=0
"$station" connect --port "$port" --messages 150 --sizes 64,900,963,964,3000,16384 --loss 0.03 --seed 7 \
  --deadline-ms 50000 || status=$?
wait "$listener" || status=$?
cat "$out/listener"
# An address outside the loopback is refused before anything is sent.
if "$station" connect --address 10.1.2.3 --port "$port" --deadline-ms 1000 2>/dev/null; then status=1; fi
exit $status
