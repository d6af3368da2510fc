#!/usr/bin/env bash
# Runs one end-to-end test file (or all of them) against the example server.
#   tests/interop/e2e/run_test.sh [file_test.js ...]
# The example server's port is fixed, and other builds on this machine may run their own
# server at the same time. Where the system lets us, the run gets namespaces of its own;
# elsewhere runs on this machine take turns through a lock file, and the harness refuses
# to start when someone else listens on the port.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/.."

if [ ! -d node_modules ]; then
  echo "tests/interop/node_modules is missing: run 'npm ci' in tests/interop" >&2
  exit 1
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=("$here"/*_test.js)
fi
run=(node --test --test-concurrency=1 "${files[@]}")

# A network of our own, where the port is ours alone (see tools/own-network.sh).
own_network="$here/../../../tools/own-network.sh"
if [ "${TRAVO_INTEROP_SHARED_NETWORK:-0}" != "1" ] && "$own_network" true >/dev/null 2>&1; then
  export TRAVO_INTEROP_ISOLATED=1
  exec "$own_network" "${run[@]}"
fi

echo "run_test.sh: no network namespace of our own: on the machine's port 55000, in turns" >&2
lock="${TMPDIR:-/tmp}/travo-interop-port-55000.lock"
if command -v flock >/dev/null 2>&1; then
  exec flock -w 300 "$lock" "${run[@]}"
fi
exec "${run[@]}"
