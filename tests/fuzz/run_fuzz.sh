#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (TRAVO_FUZZ) for a bounded time, seeded with
# the peer fixtures copied into a fresh corpus folder, and fails on the first crash,
# leak, undefined behaviour, hang or failed check. The input that failed is kept in
# BUILD/fuzz-artifacts/<target>/, the fuzzer's output in BUILD/fuzz-logs/<target>.log.
#   tests/fuzz/run_fuzz.sh BUILD [SECONDS_PER_TARGET]
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../interop/fixtures

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

corpora=$(mktemp -d)
trap 'rm -rf "$corpora"' EXIT

# run_target TARGET KIND...: seeds are the fixtures of those kinds in manifest.tsv.
run_target() {
  local target=$1
  shift
  local corpus=$corpora/$target
  local artifacts=$build/fuzz-artifacts/$target/
  local log=$build/fuzz-logs/$target.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  awk -F'\t' -v kinds=" $* " 'NR > 1 && index(kinds, " " $2 " ") { print $1 }' "$fixtures/manifest.tsv" |
    while read -r file; do cp "$fixtures/$file" "$corpus/"; done

  echo "-- $target: $(ls "$corpus" | wc -l) seeds, ${seconds} s"
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -dict="$here/codec.dict" -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1; then
    # From the first report on; the fuzzer's progress lines before it say little.
    sed -n '/travo fuzz check failed\|ERROR: \|runtime error: \|^==[0-9]*==/,$p' "$log" | head -n 100
    echo "-- $target failed; the input is in $artifacts, the whole output in $log"
    return 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
}

run_target travo_request_fuzz request
run_target travo_value_fuzz variant datavalue diagnosticinfo extobj
