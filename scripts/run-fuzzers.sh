#!/usr/bin/env bash
# Runs every libFuzzer target of a build for a few seconds each, from the seeds
# in fuzz/seeds (and the shipped table for the tables) and the inputs kept in
# fuzz/crashes. Findings land in BUILD/fuzz-findings and are copied to
# fuzz/crashes/<kind>/, to be kept; the corpus grows in BUILD/fuzz-corpus.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/fuzz-findings"
status=0
for exe in "$build"/fuzz_*; do
  [[ -x "$exe" ]] || continue
  target=$(basename "$exe")
  kind=${target#fuzz_}
  name=$kind
  [[ -d "$root/fuzz/seeds/$name" ]] || name="${kind%_*}.${kind##*_}"
  seeds="$root/fuzz/seeds/$name"
  corpus="$build/fuzz-corpus/$kind"
  mkdir -p "$corpus"
  extra=()
  [[ -f "$root/data/Json/$kind" ]] && extra+=("$root/data/Json")
  [[ -d "$root/fuzz/crashes/$name" ]] && extra+=("$root/fuzz/crashes/$name")
  echo "== $target ($seconds s)"
  ASAN_OPTIONS=detect_leaks=0 "$exe" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
    -artifact_prefix="$build/fuzz-findings/$kind-" "$corpus" "$seeds" ${extra[@]+"${extra[@]}"} 2>&1 | tail -3 || status=1
  for found in "$build/fuzz-findings/$kind"-*; do
    [[ -f "$found" ]] || continue
    mkdir -p "$root/fuzz/crashes/$name"
    cp -n "$found" "$root/fuzz/crashes/$name/${found##*/$kind-}"
    echo "   kept: fuzz/crashes/$name/${found##*/$kind-}"
  done
done
exit $status
