#!/usr/bin/env bash
# Runs a command in a network and process namespace of its own:
#   tools/own-network.sh command [args...]
# `tools/own-network.sh true` tells whether the system lets us make one.
# The example's port (55000, fixed) is the command's alone there, and whatever the
# command leaves behind (a server of a killed run) dies with it. The namespace gets a
# /proc of its own, where a process finds itself under the number it knows: the
# sanitizers' leak check reads its threads there, and fails at exit when it finds nothing.
# No connection there is given port 55000 as its own end: one tried while nothing listens
# could otherwise reach itself, hold the port for a minute after its close, and keep the
# next server from binding it.
set -euo pipefail
exec unshare --user --map-root-user --net --pid --fork --kill-child --mount-proc \
  sh -c 'ip link set lo up && echo 55000 > /proc/sys/net/ipv4/ip_local_reserved_ports && exec "$@"' sh "$@"
