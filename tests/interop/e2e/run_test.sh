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

# A private network and process namespace: the port is ours alone, and whatever the run
# leaves behind (a server of a killed run) dies with it. The namespace gets a /proc of its
# own, where a process finds itself under the number it knows: the sanitizers' leak
# check reads its threads there, and fails at exit when it finds nothing.
# In it, no connection is given the example's port as its own end: a connection tried
# while nothing listens could otherwise reach itself there and hold the port for a
# minute, and the next server could not bind it.
isolate=(unshare --user --map-root-user --net --pid --fork --kill-child --mount-proc)
prepare='ip link set lo up && echo 55000 > /proc/sys/net/ipv4/ip_local_reserved_ports'
if [ "${TRAVO_INTEROP_SHARED_NETWORK:-0}" != "1" ] &&
   "${isolate[@]}" sh -c "$prepare" >/dev/null 2>&1; then
  export TRAVO_INTEROP_ISOLATED=1
  exec "${isolate[@]}" sh -c "$prepare"' && exec "$@"' sh "${run[@]}"
fi

echo "run_test.sh: no network namespace of our own: on the machine's port 55000, in turns" >&2
lock="${TMPDIR:-/tmp}/travo-interop-port-55000.lock"
if command -v flock >/dev/null 2>&1; then
  exec flock -w 300 "$lock" "${run[@]}"
fi
exec "${run[@]}"
