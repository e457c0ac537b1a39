#!/usr/bin/env bash
# Packs the build into a scratch folder and lets lintian judge the .deb: any
# error fails. Skipped (exit 77) where lintian or dpkg-shlibdeps is missing.
set -euo pipefail
build="$1"
command -v lintian >/dev/null && command -v dpkg-shlibdeps >/dev/null || { echo "lintian not installed: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
(cd "$build" && cpack -G DEB -B "$dir" >/dev/null 2>&1) || { echo "cpack failed"; exit 1; }
deb=$(ls "$dir"/slime-dungeon_*.deb)
dpkg-deb -f "$deb" Depends | grep -q -- '-dev' && { echo "depends on a -dev package"; exit 1; }
status=0
lintian --fail-on error "$deb" >"$dir/lintian.txt" 2>&1 || status=$?
grep -v "root privileges" "$dir/lintian.txt" || true
exit "$status"
