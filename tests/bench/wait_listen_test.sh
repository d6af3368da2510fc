#!/usr/bin/env bash
# travo_load_client --wait-listen reports a listener only where one is. With nothing
# listening on a port of the local port range, a connect may be given that very port as
# its own end and reach itself; in a network namespace of its own, whose range is cut
# down to the target port and its neighbour, that happens on every other try.
#   tests/bench/wait_listen_test.sh <travo_load_client> <travo_echo_server>
set -euo pipefail
client=$1
echo_server=$2
port=55000

if [ "${WAIT_LISTEN_TEST_ISOLATED:-0}" != "1" ]; then
  if ! unshare --user --map-root-user --net true 2>/dev/null; then
    echo "skipped: no network namespace of our own"
    exit 0
  fi
  WAIT_LISTEN_TEST_ISOLATED=1 exec unshare --user --map-root-user --net "$0" "$@"
fi

ip link set lo up
echo "$port $((port + 1))" > /proc/sys/net/ipv4/ip_local_port_range

# Nothing listens: every try that reaches itself must be refused until the time is up.
status=0
output=$("$client" --wait-listen --port "$port" --timeout-ms 1000) || status=$?
if [ "$status" -ne 1 ] || [ -n "$output" ]; then
  echo "FAIL: nothing listens, yet --wait-listen ended with $status and printed '$output'"
  exit 1
fi

# A listener is still found. Out of the target's range now: a try that reached itself
# while the server started would hold the port, and the server could not bind it.
echo "$((port + 1000)) $((port + 1999))" > /proc/sys/net/ipv4/ip_local_port_range
"$echo_server" --port "$port" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
output=$("$client" --wait-listen --port "$port" --timeout-ms 10000)
if ! [[ "$output" =~ ^[0-9]+$ ]]; then
  echo "FAIL: a listener on $port was not reported: '$output'"
  exit 1
fi
echo "ok"
