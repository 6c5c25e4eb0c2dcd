#!/usr/bin/env bash
# The tree's structure, checked before anything is built: each folder uses only its own
# and lower layers (scripts/layers.txt) and its library declares what it includes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
python3 "$root/scripts/check-layers.py" "$root"
