#!/usr/bin/env bash
# Opens the game in a real X window under Xvfb, renders a few frames and checks
# the screenshot it writes. Skipped (exit 77) where Xvfb is not installed.
set -uo pipefail
exe="$1"; data="$2"
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$exe" --resources "$data" --data-dir "$dir" --seed 1 --screenshot "$dir/window.png" --frames 10 || exit 1
size=$(stat -c %s "$dir/window.png" 2>/dev/null || echo 0)
[[ "$size" -gt 100000 ]] || { echo "screenshot missing or too small: $size bytes"; exit 1; }
head -c 8 "$dir/window.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || { echo "not a PNG"; exit 1; }
echo "window opened under Xvfb, screenshot $size bytes"
