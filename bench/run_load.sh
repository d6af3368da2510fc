#!/usr/bin/env bash
# Starts the example server, runs the load client's sweep against it, and stops the server.
#   bench/run_load.sh [load client options ...]      (default: --sweep)
# Both binaries come from build/release (BUILD_DIR overrides); build them first with
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build/release --target travo_load_client travo_example_server
# The server's port is fixed and other runs on this machine may use it: where the system
# lets us, the run gets a network and process namespace of its own; elsewhere it refuses
# to start while something else listens on the port. The server's output goes to
# SERVER_LOG (default: a temporary file), whose tail is shown at the end.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$repo/build/release}"
server="$build/examples/server/travo_example_server"
client="$build/bench/travo_load_client"
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--sweep)

for binary in "$server" "$client"; do
  if [ ! -x "$binary" ]; then
    echo "missing $binary: build travo_example_server and travo_load_client first" >&2
    exit 1
  fi
done

if [ "${TRAVO_LOAD_ISOLATED:-0}" != "1" ]; then
  isolate=(unshare --user --map-root-user --net --pid --fork --kill-child)
  if [ "${TRAVO_LOAD_SHARED_NETWORK:-0}" != "1" ] && "${isolate[@]}" sh -c 'ip link set lo up' >/dev/null 2>&1; then
    exec env TRAVO_LOAD_ISOLATED=1 "${isolate[@]}" sh -c 'ip link set lo up && exec "$@"' sh "$0" "$@"
  fi
  echo "no private network namespace: using the machine's port 55000" >&2
  if "$client" --probe --timeout-ms 1000 >/dev/null 2>&1; then
    echo "something already serves port 55000: stop it first" >&2
    exit 1
  fi
fi

log="${SERVER_LOG:-$(mktemp "${TMPDIR:-/tmp}/travo-load-server.XXXXXX.log")}"
# The example's node set path is relative to the repository root; a closed standard input
# reads as no key pressed, so only SIGTERM stops it.
cd "$repo"
"$server" </dev/null >"$log" 2>&1 &
server_pid=$!
stop_server() {
  if kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$server_pid" 2>/dev/null; then
      echo "server ignored SIGTERM for 10 s: killing it" >&2
      kill -KILL "$server_pid" 2>/dev/null || true
    fi
  fi
  wait "$server_pid" 2>/dev/null
}
trap stop_server EXIT

# It listens a moment before it serves: wait for an answer to Hello, not just for the port.
ready=0
for _ in $(seq 1 200); do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "server exited during start-up:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  if "$client" --probe --timeout-ms 500 >/dev/null 2>&1; then
    ready=1
    break
  fi
  sleep 0.1
done
if [ "$ready" != 1 ]; then
  echo "server did not answer on port 55000 within 20 s" >&2
  exit 1
fi

status=0
"$client" "${args[@]}" || status=$?
trap - EXIT
set +e
stop_server
server_status=$?
set -e
echo "server exit status $server_status; its log ($log, $(wc -l <"$log") lines), last lines:"
tail -n 20 "$log"
exit "$status"
