#!/usr/bin/env bash
# Three vallorn-station processes on the loopback, and a master of the session's shared
# objects vanishes (ends without a word) once every counter has been called:
#   host     the host itself: the two joiners elect the promotion referee's new master
#            between them, then every object the host mastered (the session, the clock,
#            the generators, its station and counter) through that referee;
#   referee  the joiner the host handed the promotion referee to: the host and the other
#            joiner give the referee a new master, then that joiner's objects.
# Every survivor then holds every object under the same master and version (compared
# here), none under the vanished station, and no longer the vanished station's mortal
# counter (one that does not survive its master's fault); it calls every counter once
# more and ends through the kit's teardown without a time-out. Each process has its own deadline; the script
# waits for all of them and fails when any did.
#   session-fault.sh STATION host|referee [options...]
set -euo pipefail
station=$1
mode=$2
shift 2
source "$(dirname "$0")/station-common.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
case "$mode" in
  host)
    host_role=(--vanish 1); first_role=(--vanished 1); second_role=(--vanished 1); vanisher=host
    survivors=(first second) ;;
  referee)
    host_role=(--hand-referee 1 --vanished 1); first_role=(--vanish 1 --vanish-with-referee 1)
    second_role=(--vanished 1); vanisher=first; survivors=(host second) ;;
  *) echo "usage: session-fault.sh STATION host|referee [options...]"; exit 2 ;;
esac
"$station" --host --stations 3 "${host_role[@]}" --deadline-ms 90000 --seed 13 "$@" >"$out/host" 2>&1 &
host=$!
port=$(wait_for_port "$out/host" "$host")
if [ -z "$port" ]; then
  echo "the host printed no port"; cat "$out/host"; kill "$host" 2>/dev/null || true; exit 1
fi
# The first joiner joins alone, so it is the one the host hands the referee to.
"$station" --join "127.0.0.1:$port" --stations 3 "${first_role[@]}" --amount 7 --deadline-ms 85000 --seed 14 "$@" \
  >"$out/first" 2>&1 &
first=$!
[ -n "$(wait_for_port "$out/first" "$first")" ] || echo "the first joiner printed no port"
"$station" --join "127.0.0.1:$port" --stations 3 "${second_role[@]}" --amount 8 --deadline-ms 85000 --seed 15 "$@" \
  >"$out/second" 2>&1 &
second=$!
status=0
for pid in "$first" "$second" "$host"; do wait "$pid" || status=1; done
for name in host first second; do echo "--- $name"; cat "$out/$name"; done
grep -q '^RESULT ok [a-z]*: vanishing after 2 counters called and served' "$out/$vanisher" || status=1
for name in "${survivors[@]}"; do grep -q '^RESULT ok ' "$out/$name" || status=1; done
if [ "$mode" = referee ]; then
  grep -q '^REFEREE handed to station ' "$out/host" || status=1
  grep -q 'with the referee$' "$out/first" || status=1
  vanished=$(sed -n 's/^JOINED as station \(0x[0-9a-f]*\) .*/\1/p' "$out/first")
else
  vanished=$(sed -n "s/^HOSTING as station \(0x[0-9a-f]*\)$/\1/p" "$out/host")
fi
# The vanished station's mortal counter went with it at every survivor.
mortal=$(sed -n 's/^PUBLISHED mortal counter \(0x[0-9a-f]*\)$/\1/p' "$out/$vanisher")
[ -n "$mortal" ] || { echo "the vanishing station published no mortal counter"; status=1; }
for name in "${survivors[@]}"; do
  [ "$(grep -c '^GONE.*station' "$out/$name")" -eq 1 ] || { echo "$name did not see one station go"; status=1; }
  grep -q "^GONE counter $mortal, which did not survive its master\$" "$out/$name" ||
    { echo "$name still holds the mortal counter $mortal"; status=1; }
done
check_same_masters "$vanished" "$out/${survivors[0]}" "$out/${survivors[1]}" || status=1
check_clean_teardown "$out/${survivors[0]}" "$out/${survivors[1]}" || status=1
exit $status
