#!/usr/bin/env bash
# A session across vallorn-station processes on the loopback: one hosts, JOINERS others
# join it from the port it printed, every station calls the counter of every other, each
# joiner prints its synchronised clock's offset and leaves cleanly through the kit's
# teardown, and the host then terminates, all without a time-out. Options after the joiner count go to every process (loss,
# latency, jitter through the network emulator; the connection mode, where 1 also checks
# that the host relayed what the joiners routed; --game-classes 1 also checks the GAME
# lines of the generated classes' run, --world-instances 1 the WORLD lines of the moving
# world instances, --players 1 the PLAYERS lines of the session's players). Each process
# has its own deadline; the
# script waits for all of them and fails when any did.
#   session-run.sh STATION JOINERS [options...]
set -euo pipefail
station=$1
joiners=$2
shift 2
source "$(dirname "$0")/station-common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$station" --host --stations $((joiners + 1)) --deadline-ms 60000 --seed 3 "$@" >"$out/host" 2>&1 &
host=$!
port=$(wait_for_port "$out/host" "$host")
if [ -z "$port" ]; then
  echo "the host printed no port"; cat "$out/host"; kill "$host" 2>/dev/null || true; exit 1
fi
pids=()
for n in $(seq 1 "$joiners"); do
  "$station" --join "127.0.0.1:$port" --stations $((joiners + 1)) --amount $((n + 6)) --deadline-ms 50000 --seed $((n + 10)) "$@" \
    >"$out/joiner$n" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
wait "$host" || status=1
echo "--- host"; cat "$out/host"
for n in $(seq 1 "$joiners"); do echo "--- joiner $n"; cat "$out/joiner$n"; done
grep -q '^RESULT ok host' "$out/host" || status=1
for n in $(seq 1 "$joiners"); do grep -q '^RESULT ok joiner' "$out/joiner$n" || status=1; done
# Every joiner's clock was synchronised with the host's, and every station ended through
# the kit's teardown without a time-out.
for n in $(seq 1 "$joiners"); do grep -q '^CLOCK offset -\?[0-9]* ms after [0-9]* responses, synchronised$' "$out/joiner$n" || status=1; done
joined=()
for n in $(seq 1 "$joiners"); do joined+=("$out/joiner$n"); done
check_clean_teardown "$out/host" "${joined[@]}" || status=1
# Routed through the host: the host relayed the joiners' traffic, and every joiner sent
# some of it through the relay (the link to the host itself is direct).
if [[ " $* " == *" --connection-mode 1 "* ]]; then
  forwarded=$(sed -n 's/^ROUTING routed [0-9]* forwarded \([0-9]*\)$/\1/p' "$out/host")
  [ "${forwarded:-0}" -gt 0 ] || { echo "the host forwarded nothing"; status=1; }
  for n in $(seq 1 "$joiners"); do
    routed=$(sed -n 's/^ROUTING routed \([0-9]*\) forwarded [0-9]*$/\1/p' "$out/joiner$n")
    [ "${routed:-0}" -gt 0 ] || { echo "joiner $n routed nothing"; status=1; }
  done
fi
# The game's generated classes: every joiner found the host's objects whole and then their
# journals, and the host received every joiner's chat message, voice calls and item request.
if [[ " $* " == *" --game-classes 1 "* ]]; then
  grep -q '^GAME journals sent: items 1 ammo 1 markup 1 entries$' "$out/host" || { echo "the host sent no journals"; status=1; }
  grep -q "^GAME received $joiners messages (the last [0-9]* characters), voice users and payload as sent, $joiners items asked for$" \
    "$out/host" || { echo "the host did not receive the joiners' calls"; status=1; }
  for n in $(seq 1 "$joiners"); do
    grep -q '^GAME arrived: inventory 0x[0-9a-f]* with 2 items, 2 ammunition types, item 3; markup 0x[0-9a-f]* with 3 slots$' \
      "$out/joiner$n" || { echo "joiner $n did not receive the objects whole"; status=1; }
    grep -q '^GAME journals arrived: items 3, ammunition of type 2 99, markup slot 2 on$' "$out/joiner$n" ||
      { echo "joiner $n did not receive the journals"; status=1; }
  done
fi
# Moving world instances: the host moved them until every joiner saw the animation, then
# brought them to rest; every joiner followed each along its path, off it never, and saw it
# stop and rest.
if [[ " $* " == *" --world-instances 1 "* ]]; then
  grep -q "^WORLD moved 4 instances over [0-9]* frames: $joiners joiners saw the animation yes, at rest yes$" "$out/host" ||
    { echo "the host's instances were not followed to rest"; status=1; }
  for n in $(seq 1 "$joiners"); do
    grep -q '^WORLD followed 4 instances: [0-9]* samples on the path, 0 off it, animation seen, stopped and at rest yes' \
      "$out/joiner$n" || { echo "joiner $n did not follow the instances"; status=1; }
  done
fi
# The session's players: every joiner read both answers of the session object (its step
# asked for, the player information 0 from a host without a session manager), found the
# player's objects whole, followed the camera's samples and received the unit actions; the
# host heard every joiner.
if [[ " $* " == *" --players 1 "* ]]; then
  grep -q "^PLAYERS camera moved over [0-9]* frames; $joiners joiners asked for step 9 and told the player's master yes; unit actions sent yes$" \
    "$out/host" || { echo "the host did not hear every joiner"; status=1; }
  for n in $(seq 1 "$joiners"); do
    grep -q '^PLAYERS answered yes: next step yes, player information 0$' "$out/joiner$n" ||
      { echo "joiner $n did not read the session object's answers"; status=1; }
    grep -q '^PLAYERS arrived: information 0x[0-9a-f]* character 77 team 1, player 0x[0-9a-f]* unit 0x1234 with 3 traits$' \
      "$out/joiner$n" || { echo "joiner $n did not receive the player's objects whole"; status=1; }
    grep -q '^PLAYERS followed the camera: [0-9]* samples on the path, 0 off it$' "$out/joiner$n" ||
      { echo "joiner $n did not follow the camera"; status=1; }
    grep -q '^PLAYERS actions arrived yes: 2, the last UnloadUnit of unit 12 yes$' "$out/joiner$n" ||
      { echo "joiner $n did not receive the unit actions"; status=1; }
  done
fi
# A host outside the loopback is refused before anything is sent.
if "$station" --join 10.1.2.3:9103 --deadline-ms 1000 2>/dev/null; then status=1; fi
exit $status
