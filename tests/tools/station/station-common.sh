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
