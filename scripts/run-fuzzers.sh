#!/usr/bin/env bash
# Runs every libFuzzer target of a build for a few seconds each, from the seeds
# in fuzz/seeds (and the shipped table for the tables). Findings land in
# BUILD/fuzz-findings; the corpus grows in BUILD/fuzz-corpus.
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
  seeds="$root/fuzz/seeds/$kind"
  [[ -d "$seeds" ]] || seeds="$root/fuzz/seeds/${kind%_*}.${kind##*_}"
  corpus="$build/fuzz-corpus/$kind"
  mkdir -p "$corpus"
  extra=()
  [[ -f "$root/data/Json/$kind" ]] && extra+=("$root/data/Json")
  echo "== $target ($seconds s)"
  ASAN_OPTIONS=detect_leaks=0 "$exe" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
    -artifact_prefix="$build/fuzz-findings/$kind-" "$corpus" "$seeds" ${extra[@]+"${extra[@]}"} 2>&1 | tail -3 || status=1
done
exit $status
