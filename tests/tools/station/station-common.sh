# What the station runs share; sourced by them.

# Prints the port a station printed ("PORT n") to FILE, once it has; nothing when the
# process PID ends first or 20 s pass.
#   port=$(wait_for_port FILE PID)
wait_for_port() {
  local file=$1 pid=$2 port=""
  for _ in $(seq 1 400); do
    port=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$file" | head -n 1)
    [ -n "$port" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "$port"
}

# Fails (exit status 1, with the reason) unless every station of FILE... ended through the
# kit's teardown ("TERMINATED ok") and none of them logged a teardown time-out or a DOCore
# error on the way.
#   check_clean_teardown "$out/host" "$out/joiner1" || status=1
check_clean_teardown() {
  local file failed=0
  for file in "$@"; do
    if ! grep -q '^TERMINATED ok' "$file"; then
      echo "$(basename "$file") did not end through the teardown"; failed=1
    fi
    if grep -E 'timed out|UnfreedReferences|remaining in the store|error has been detected in the DOCore' "$file"; then
      echo "$(basename "$file") logged a teardown time-out or a DOCore error"; failed=1
    fi
  done
  return $failed
}

# Fails unless the survivors' FILE... hold every object under the same master and version
# ("MASTER" lines) and none of them names the vanished STATION as a master.
#   check_same_masters 0x00c00001 "$out/first" "$out/second" || status=1
check_same_masters() {
  local vanished=$1 first=$2 file failed=0
  shift 2
  if ! grep -q '^MASTER object' "$first"; then echo "$(basename "$first") printed no masters"; return 1; fi
  for file in "$first" "$@"; do
    if grep -q "^MASTER .*\(of\|session\|referee\) $vanished" "$file"; then
      echo "$(basename "$file") still names the vanished station $vanished as a master"; failed=1
    fi
  done
  for file in "$@"; do
    if ! diff <(grep '^MASTER ' "$first") <(grep '^MASTER ' "$file"); then
      echo "$(basename "$first") and $(basename "$file") hold different masters"; failed=1
    fi
  done
  return $failed
}
