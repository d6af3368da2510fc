#!/usr/bin/env bash
# Measures the example server under the load client and prints one report:
#   bench/run_load.sh                  the report, for the example as shipped (10 workers)
#                                      and for the same example with 2 workers
#   bench/run_load.sh CLIENT-OPTIONS   just the load client with these options against the
#                                      example as shipped (e.g. --sweep, -C 4 -K 16)
# For each server: exec-to-listening time and resident memory when idle; Read at 1, 4 and
# 16 connections with one request in flight each, pipelined (4 x 16), 3 nodes per Read,
# Browse and Call at 4 connections, each with the server pinned to SERVER_CORES and the
# client to CLIENT_CORES: rate, median and p99 round trip, the server's sleeps per
# request (voluntary context switches summed over its threads, /proc/PID/task/*/status,
# divided by the requests answered: how often a thread waited and had to be woken), the
# server's CPU time per request (/proc schedstat) and its resident memory under load; 16 connections with the
# server on 8 cores; syscalls per Read at 16 connections, on SERVER_CORES (strace -c -f over a fixed
# count) and heap allocations per Read (a counting malloc shim preloaded into the
# server, over the same count). Beside each rate, in brackets, its share of the floor of
# the same round: travo_echo_server, which sends the bytes back unread, under the same
# number of connections on the same cores (Read at 1, 4 and 16 connections, and 16 on
# WIDE_CORES), so that a figure can be told apart from what the machine's loopback and
# wake-ups cost any server. After the table, the floor itself.
#
# The binaries come from build/release (BUILD_DIR overrides); build them first with
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build/release --target travo_load_client travo_example_server \
#         travo_example_server_2_workers travo_alloc_count travo_echo_server
# SERVERS="name=path ..." measures other server binaries instead (as for a before/after
# table). The servers take turns for ROUNDS (3) rounds, and each cell is the median of
# its rounds, so that a burst of other work on the machine moves no figure alone.
# SECONDS_PER_RUN (3), COUNT (20000), SERVER_CORES (0-2), CLIENT_CORES (3-5) and
# WIDE_CORES (0-7) set the rest. The server's port is fixed and other runs on this
# machine may use it: where the system lets us, the run gets a network and process
# namespace of its own; elsewhere it refuses to start while something else listens on
# the port. Server output goes to a temporary log, whose tail is shown on a failure.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$repo/build/release}"
client="$build/bench/travo_load_client"
shim="$build/bench/libtravo_alloc_count.so"
echo_server="$build/bench/travo_echo_server"
servers="${SERVERS:-10-workers=$build/examples/server/travo_example_server 2-workers=$build/bench/travo_example_server_2_workers}"
seconds="${SECONDS_PER_RUN:-3}"
count="${COUNT:-20000}"
rounds="${ROUNDS:-3}"
server_cores="${SERVER_CORES:-0-2}"
client_cores="${CLIENT_CORES:-3-5}"
wide_cores="${WIDE_CORES:-0-7}"

for tool in "$client" "$echo_server"; do
  if [ ! -x "$tool" ]; then
    echo "missing $tool: build it first" >&2
    exit 1
  fi
done
for entry in $servers; do
  if [ ! -x "${entry#*=}" ]; then
    echo "missing ${entry#*=}: build it first" >&2
    exit 1
  fi
done

if [ "${TRAVO_LOAD_ISOLATED:-0}" != "1" ]; then
  # A network of our own, where the port is ours alone (see tools/own-network.sh).
  if [ "${TRAVO_LOAD_SHARED_NETWORK:-0}" != "1" ] && "$repo/tools/own-network.sh" true >/dev/null 2>&1; then
    exec env TRAVO_LOAD_ISOLATED=1 "$repo/tools/own-network.sh" "$0" "$@"
  fi
  echo "no private network namespace: using the machine's port 55000" >&2
  if "$client" --probe --timeout-ms 1000 >/dev/null 2>&1; then
    echo "something already serves port 55000: stop it first" >&2
    exit 1
  fi
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/travo-load.XXXXXX")"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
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
  [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
  server_pid=""
}
trap 'stop_server; rm -rf "$work"' EXIT

on_client_cores() { taskset -c "$client_cores" "$@"; }

# start_server BINARY CORES [ENV ...]: launches it from the repository root (the node set
# path is relative to it; a closed standard input reads as no key pressed, so only
# SIGTERM stops it), sets server_pid and listen_ms, and waits until it answers a Hello.
start_server() {
  local binary=$1 cores=$2
  shift 2
  local log="$work/server.log"
  rm -f "$work/exec.ns"
  # The clock is read in the shell that then becomes the server, so what the launch
  # itself costs (env, taskset and this shell starting) is not counted as the server's.
  (cd "$repo" && exec env "$@" taskset -c "$cores" bash -c \
    'printf "%s000" "${EPOCHREALTIME/./}" >"$0" && exec "$1"' "$work/exec.ns" "$binary" </dev/null >"$log" 2>&1) &
  server_pid=$!
  local listening
  listening=$(on_client_cores "$client" --wait-listen --timeout-ms 20000) || {
    echo "server did not listen within 20 s:" >&2
    tail -n 40 "$log" >&2
    exit 1
  }
  listen_ms=$(awk -v a="$(cat "$work/exec.ns")" -v b="$listening" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
  # The echo server answers no Hello: listening is all it does before it serves.
  [ "$binary" = "$echo_server" ] && return 0
  for _ in $(seq 1 200); do
    if ! kill -0 "$server_pid" 2>/dev/null; then
      echo "server exited during start-up:" >&2
      tail -n 40 "$log" >&2
      exit 1
    fi
    if on_client_cores "$client" --probe --timeout-ms 500 >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "server did not answer on port 55000 within 20 s" >&2
  exit 1
}

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$server_pid/status"; }

# One run of the load client; its line goes to the output and to the report.
load() {
  local line
  line=$(on_client_cores "$client" --server-pid "$server_pid" -D "$seconds" "$@") || {
    echo "$line"
    echo "load client failed: $*" >&2
    exit 1
  }
  echo "$line" | grep -v '^target\|^load average' >&2 || true
  echo "$line" | grep -v '^target\|^load average'
}

# Field after a label in a load client line.
field() { awk -v label="$1" '{ for (i = 1; i < NF; ++i) if ($i == label) { print $(i + 1); exit } }'; }

if [ $# -gt 0 ]; then
  first="${servers%% *}"
  start_server "${first#*=}" "$server_cores"
  on_client_cores "$client" --server-pid "$server_pid" "$@"
  exit $?
fi

rows=("exec to listening, ms" "resident idle, MB" "read C=1: /s, p50/p99 us, sleeps" "read C=4: /s, p50/p99 us, sleeps"
      "read C=16: /s, p50/p99 us, sleeps" "read C=4 K=16 pipelined: /s, sleeps" "read 3 nodes C=4: /s, sleeps"
      "browse C=4: /s, sleeps" "call C=4: /s, sleeps" "server CPU us/read C=1" "server CPU us/read C=16"
      "resident under C=16, MB" "read C=16 on 8 cores: /s, sleeps" "syscalls per read C=16"
      "heap allocations per read C=16")

# The server's sleeps per request of a load client line.
sleeps() { echo "$1" | field "server-sleeps/op"; }
rate_latency() {
  echo "$(echo "$1" | field "$(echo "$1" | awk '{ print $1 }')/s") $(echo "$1" | field median)/$(echo "$1" | field p99) $(sleeps "$1")"
}
rate_sleeps() { echo "$(echo "$1" | field "$(echo "$1" | awk '{ print $1 }')/s") $(sleeps "$1")"; }

# measure NAME BINARY ROUND: one round of every row for one server, one value per line
# in $work/values.NAME.ROUND.
measure() {
  local name=$1 binary=$2 round=$3
  echo "== $name ($binary), round $round of $rounds" >&2
  start_server "$binary" "$server_cores"
  sleep 0.5
  idle_kb=$(resident_kb)
  values=("$listen_ms" "$(awk -v k="$idle_kb" 'BEGIN { printf "%.1f", k / 1024 }')")
  c1=$(load -C 1 -K 1)
  c4=$(load -C 4 -K 1)
  c16=$(load -C 16 -K 1)
  values+=("$(rate_latency "$c1")" "$(rate_latency "$c4")" "$(rate_latency "$c16")")
  values+=("$(rate_sleeps "$(load -C 4 -K 16)")")
  values+=("$(rate_sleeps "$(load --service read3 -C 4 -K 1)")")
  values+=("$(rate_sleeps "$(load --service browse -C 4 -K 1)")")
  values+=("$(rate_sleeps "$(load --service call -C 4 -K 1)")")
  values+=("$(echo "$c1" | field "server-cpu-us/op")" "$(echo "$c16" | field "server-cpu-us/op")")
  values+=("$(awk -v k="$(echo "$c16" | field server-rss-kb)" 'BEGIN { printf "%.1f", k / 1024 }')")
  stop_server

  start_server "$binary" "$wide_cores"
  values+=("$(rate_sleeps "$(load -C 16 -K 1)")")
  stop_server

  # Syscalls over a fixed count, every server thread, on the same cores as the rates:
  # how many workers the pool keeps awake follows the cores it may use. strace slows the
  # server, not the count.
  start_server "$binary" "$server_cores"
  strace -f -c -o "$work/strace" -p "$server_pid" 2>/dev/null &
  strace_pid=$!
  sleep 1
  on_client_cores "$client" -C 16 -K 1 --count "$count" >/dev/null
  kill -INT "$strace_pid" 2>/dev/null || true
  wait "$strace_pid" 2>/dev/null || true
  calls=$(awk '$NF == "total" { print $4 }' "$work/strace" 2>/dev/null)
  values+=("$(awk -v c="${calls:-0}" -v n="$count" 'BEGIN { if (c > 0) printf "%.1f", c / n; else print "n/a" }')")
  stop_server

  if [ -f "$shim" ]; then
    start_server "$binary" "$server_cores" LD_PRELOAD="$shim" TRAVO_ALLOC_COUNT_FILE="$work/allocations"
    kill -USR2 "$server_pid"
    on_client_cores "$client" -C 16 -K 1 --count "$count" >/dev/null
    kill -USR2 "$server_pid"
    sleep 0.2
    values+=("$(awk -v n="$count" 'NR == 1 { a = $1 } NR == 2 { printf "%.1f", ($1 - a) / n }' "$work/allocations")")
    stop_server
  else
    values+=("n/a")
  fi
  for i in "${!rows[@]}"; do echo "${values[$i]:-?}"; done >"$work/values.$name.$round"
}

# median_of FILE...: line by line, each number the median of its place across the files
# ("23556 38/68 0.071" stays in that shape, with as many decimals as the first file's); a
# line that is not numbers in every file is taken from the first.
median_of() {
  paste -d '|' "$@" | awk -F '|' '{
    n = split($1, shape, /[ \/]/); ok = 1
    for (f = 1; f <= NF; ++f) { if (split($f, part, /[ \/]/) != n) ok = 0; for (k = 1; k <= n; ++k) { v[f, k] = part[k]; if (part[k] !~ /^[0-9.]+$/) ok = 0 } }
    if (!ok) { print $1; next }
    out = $1; pos = 1
    for (k = 1; k <= n; ++k) {
      for (f = 1; f <= NF; ++f) sorted[f] = v[f, k] + 0
      for (a = 2; a <= NF; ++a) for (b = a; b > 1 && sorted[b - 1] > sorted[b]; --b) { t = sorted[b]; sorted[b] = sorted[b - 1]; sorted[b - 1] = t }
      m = sorted[int((NF + 1) / 2)]
      dot = index(shape[k], ".")
      text = dot > 0 ? sprintf("%." (length(shape[k]) - dot) "f", m) : sprintf("%d", m)
      at = index(substr(out, pos), shape[k]) + pos - 1
      out = substr(out, 1, at - 1) text substr(out, at + length(shape[k])); pos = at + length(text)
    }
    print out
  }'
}

floor_rows=("read C=1: /s, p50/p99 us, sleeps" "read C=4: /s, p50/p99 us, sleeps" "read C=16: /s, p50/p99 us, sleeps"
            "read C=16 on 8 cores: /s, sleeps" "server CPU us/read C=1" "server CPU us/read C=16")
# The floor row each rate row is set against: row number (from 0) = floor row number.
floor_of=(2=0 3=1 4=2 5=1 6=1 7=1 8=1 12=3)

# measure_floor ROUND: the echo server under the rate rows' loads, in $work/values.floor.ROUND.
measure_floor() {
  echo "== floor ($echo_server), round $1 of $rounds" >&2
  start_server "$echo_server" "$server_cores"
  local c1 c4 c16 wide
  c1=$(load --service echo -C 1 -K 1)
  c4=$(load --service echo -C 4 -K 1)
  c16=$(load --service echo -C 16 -K 1)
  stop_server
  start_server "$echo_server" "$wide_cores"
  wide=$(load --service echo -C 16 -K 1)
  stop_server
  printf '%s\n' "$(rate_latency "$c1")" "$(rate_latency "$c4")" "$(rate_latency "$c16")" \
    "$(rate_sleeps "$wide")" \
    "$(echo "$c1" | field "server-cpu-us/op")" "$(echo "$c16" | field "server-cpu-us/op")" >"$work/values.floor.$1"
}

# ratios NAME ROUND: each rate row's first figure as a percentage of its floor row's, in
# the same round; "-" for the other rows.
ratios() {
  local spec
  spec=$(printf '%s ' "${floor_of[@]}")
  awk -v spec="$spec" 'NR == FNR { floor[FNR - 1] = $1; next }
    BEGIN { n = split(spec, pairs, " "); for (i = 1; i <= n; ++i) { split(pairs[i], kv, "="); of[kv[1]] = kv[2] } }
    { row = FNR - 1; f = (row in of) ? floor[of[row]] + 0 : 0
      if (f > 0 && $1 ~ /^[0-9.]+$/) printf "%d\n", 100 * $1 / f + 0.5; else print "-" }' \
    "$work/values.floor.$2" "$work/values.$1.$2"
}

echo "load client on cores $client_cores, servers on $server_cores; $seconds s per run, $rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for round in $(seq 1 "$rounds"); do
  for entry in $servers; do measure "${entry%%=*}" "${entry#*=}" "$round"; done
  measure_floor "$round"
done

report="$work/report"
printf '%-38s' "" >"$report.head"
for i in "${!rows[@]}"; do printf '%-38s' "${rows[$i]}" >"$report.$i"; done
for entry in $servers; do
  name="${entry%%=*}"
  printf '%28s' "$name" >>"$report.head"
  median_of $(for round in $(seq 1 "$rounds"); do echo "$work/values.$name.$round"; done) >"$work/median.$name"
  for round in $(seq 1 "$rounds"); do ratios "$name" "$round" >"$work/ratios.$name.$round"; done
  median_of $(for round in $(seq 1 "$rounds"); do echo "$work/ratios.$name.$round"; done) >"$work/median-ratios.$name"
  for i in "${!rows[@]}"; do
    cell="$(sed -n "$((i + 1))p" "$work/median.$name")"
    ratio="$(sed -n "$((i + 1))p" "$work/median-ratios.$name")"
    [ "$ratio" != "-" ] && cell="$cell ($ratio%)"
    printf '%28s' "$cell" >>"$report.$i"
  done
done

echo
cat "$report.head"
echo
for i in "${!rows[@]}"; do
  cat "$report.$i"
  echo
done
echo "(medians of $rounds rounds; in brackets the median of each round's rate as a share of the floor's in that round;"
echo " sleeps: the server's voluntary context switches per request answered; CPU and memory from /proc; the heap"
echo " figure counts the client's session set-up too, over $count reads)"
median_of $(for round in $(seq 1 "$rounds"); do echo "$work/values.floor.$round"; done) >"$work/median.floor"
echo
echo "The floor under these figures: travo_echo_server (one thread, one epoll set) sends each Read's bytes back"
echo "unread, on the same cores, under the same load:"
for i in "${!floor_rows[@]}"; do printf '%-38s%22s\n' "${floor_rows[$i]}" "$(sed -n "$((i + 1))p" "$work/median.floor")"; done
