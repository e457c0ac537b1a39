#!/usr/bin/env bash
# Peak memory (RSS) of the game in a window: a new game drawn for N frames
# (default 3600, one minute of game time at 60 frames a second) on the
# offscreen driver, software renderer, as fast as it goes.
#   scripts/window-rss.sh [build-dir] [frames]
# Note: the offscreen driver's software renderer itself grows a little with
# every present (a bare SDL loop does the same; under Xvfb it stays flat).
set -euo pipefail
build=${1:-build}
frames=${2:-3600}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for n in 3 "$frames"; do
  python3 - "$build" "$n" "$data" <<'PY'
import os, resource, subprocess, sys
build, frames, data = sys.argv[1], sys.argv[2], sys.argv[3]
subprocess.run([os.path.join(build, "slime-dungeon"), "--new-game", "--data-dir", data, "--frames", frames,
                "--screenshot", os.path.join(data, "shot.png")], check=True, stdout=subprocess.DEVNULL)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"{frames:>6} frames: peak RSS {peak / 1024:.1f} MiB")
PY
done
