#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and plays a second of the installed
# game from an unrelated folder: the tree must find its own data.
set -euo pipefail
build="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
DESTDIR="$dir/root" cmake --install "$build" >/dev/null
exe=$(find "$dir/root" -path '*/bin/slime-dungeon' -type f)
[[ -n "$exe" && -x "$exe" ]] || { echo "no installed bin/slime-dungeon"; exit 1; }
share=$(dirname "$(dirname "$exe")")/share
for f in slime-dungeon/Json/MonsterJson slime-dungeon/Art/slime.svg; do
  [[ -f "$share/$f" ]] || { echo "not installed: share/$f"; exit 1; }
done
mkdir "$dir/elsewhere"
cd "$dir/elsewhere"
"$exe" --version
"$exe" --headless --plain --seconds 1 --seed 1 --data-dir "$dir/saves" >"$dir/out.txt" 2>&1 ||
  { cat "$dir/out.txt"; exit 1; }
echo "installed tree runs from $dir/elsewhere"
