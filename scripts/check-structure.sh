#!/usr/bin/env bash
# The tree's structure, checked before anything is built: each folder uses only its own
# and lower layers (scripts/layers.txt) and its library declares what it includes, and no
# class is defined in two headers.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
python3 "$root/scripts/check-layers.py" "$root"
python3 "$root/scripts/check-header-classes.py" "$root"
