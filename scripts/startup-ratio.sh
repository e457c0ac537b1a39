#!/usr/bin/env bash
# Start-up to the first presented frame: the game against a bare SDL2 program
# that opens the same window and presents once, run side by side (interleaved)
# on the same driver. Prints the medians and their ratios, against the bare
# program on the game's renderer and on SDL's own first choice (GL).
#   scripts/startup-ratio.sh [build-dir] [runs]      (default: build 21)
# SDL_VIDEODRIVER defaults to offscreen; set it to x11 under Xvfb or a desktop.
set -euo pipefail
build=${1:-build}
runs=${2:-21}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 - "$build" "$runs" "$data" <<'PY'
import os, statistics, subprocess, sys, time
build, runs, data = sys.argv[1], int(sys.argv[2]), sys.argv[3]
game = [os.path.join(build, "slime-dungeon"), "--new-game", "--data-dir", data]
bare = [os.path.join(build, "bare_window")]
bare_gl = bare + ["--accelerated"]
env = dict(os.environ, SLIME_FIRST_PRESENT_STAMP="1")
def once(cmd, what="first-present"):
    start = time.monotonic_ns()
    out = subprocess.run(cmd, env=env, capture_output=True, text=True, check=True).stdout
    stamp = [l for l in out.splitlines() if l.startswith(what + " ")]
    if not stamp:
        sys.exit(f"no {what} line from " + cmd[0])
    return (int(stamp[-1].split()[1]) - start) / 1e6
def game_run():
    start = time.monotonic_ns()
    out = subprocess.run(game, env=env, capture_output=True, text=True, check=True).stdout
    at = {l.split()[0]: (int(l.split()[1]) - start) / 1e6 for l in out.splitlines() if l.startswith("first-")}
    return at["first-present"], at["first-game-frame"]
once(bare); once(bare_gl); game_run()  # warm the file cache
g, f, b, bg = [], [], [], []
for _ in range(runs):
    b.append(once(bare))
    bg.append(once(bare_gl))
    shown, played = game_run()
    g.append(shown)
    f.append(played)
mg, mf, mb, mbg = statistics.median(g), statistics.median(f), statistics.median(b), statistics.median(bg)
print(f"driver {os.environ['SDL_VIDEODRIVER']}, {runs} runs each")
print(f"bare SDL window:         median {mb:.1f} ms (the game's renderer)")
print(f"bare SDL window, GL:     median {mbg:.1f} ms (SDL's first choice)")
print(f"game, first frame shown: median {mg:.1f} ms (the game's dark background; its name follows)")
print(f"game, first floor drawn: median {mf:.1f} ms")
print(f"ratio, first frame:      {mg / mb:.2f}")
print(f"ratio, first floor:      {mf / mb:.2f}")
print(f"ratio, first floor, GL:  {mf / mbg:.2f}")
PY
