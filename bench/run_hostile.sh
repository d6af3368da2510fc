#!/usr/bin/env bash
# The hostile cases at their full figures, which CI runs at the smallest scale that still
# fails without their mends:
#   - one stranger pipelining 2,000,000 GetEndpoints requests without reading the answers,
#     beside a real client: how many the server took before TCP held the stranger, how much
#     its resident memory grew, and the real client's slowest Read meanwhile;
#   - 200 and 400 connections that re-open as soon as they are closed, silent or trickling
#     a Hello byte every 2 s, while a real client behind a 10 ms relay tries 20 times, 600 ms
#     apart, to get a channel, a session and a Read: how often it got in;
#   - 100 and 400 such connections that each send a whole Hello and then nothing, the real
#     client behind the relay trying 20 times; a stranger opening Hello-then-idle
#     connections one after the other while a client waits 50 ms after its Acknowledge, 20
#     tries; 1,000 silent and 1,000 trickling from 127.0.0.2 beside a client from
#     127.0.0.1, 40 tries each;
#   - one channel creating sessions back to back beside a client behind the relay, 20 tries;
#   - 20 floods of one request's intermediate chunks by a client that keeps writing: how
#     often it read the server's Error before the connection ended.
# The example server comes from build/release (BUILD_DIR overrides); each figure is
# printed as its test logs it, and a case that misses its bound fails as it does in CI.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$repo/build/release}"
export TRAVO_EXAMPLE_SERVER="$build/examples/server/travo_example_server"
[ -x "$TRAVO_EXAMPLE_SERVER" ] || { echo "no example server at $TRAVO_EXAMPLE_SERVER: build it first" >&2; exit 1; }
run() {
  "$repo/tests/interop/e2e/run_test.sh" "$@" 2>&1 | sed -n 's/^# \(pipeline\|crowd\|flood\|sessions\): /\1: /p; /^not ok/p'
}
TRAVO_PIPELINE_REQUESTS="${REQUESTS:-2000000}" run "$repo/tests/interop/e2e/hostile_pipeline_test.js"
TRAVO_CROWDS="${CROWDS:-200,400}" TRAVO_CROWD_TRIES="${TRIES:-20}" TRAVO_CROWD_PAUSE_MS="${PAUSE_MS:-600}" \
  TRAVO_HELLO_CROWDS="${HELLO_CROWDS:-100:20,400:20}" TRAVO_PATIENT_TRIES="${PATIENT_TRIES:-20}" \
  TRAVO_SOURCE_CROWD="${SOURCE_CROWD:-1000}" TRAVO_SOURCE_TRIES="${SOURCE_TRIES:-40}" \
  run "$repo/tests/interop/e2e/hostile_network_test.js"
TRAVO_FLOOD_TRIES="${FLOODS:-20}" run "$repo/tests/interop/e2e/hostile_transport_test.js"
TRAVO_BACK_TO_BACK_TRIES="${BACK_TO_BACK_TRIES:-20}" run "$repo/tests/interop/e2e/session_crowd_test.js"
