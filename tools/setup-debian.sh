#!/usr/bin/env bash
# Installs the Debian packages travo needs, when missing. Sourced by run-server, which
# asks only for what building the example server takes, and by run-tests, which adds
# what the tests, the benchmarks and the fuzzing take; apt runs only when something is
# absent.
set -euo pipefail

# The compiler, the build tools and the one library the server links.
travo_server_packages=(cmake g++ ninja-build libtinyxml2-dev)
# GoogleTest, Google Benchmark, and clang with its sanitizer runtimes for the fuzzing.
travo_test_packages=(pkg-config libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)

# travo_install [--node] PACKAGE...: installs the packages that are missing; --node also
# Node.js and npm, which the interop tests drive the server with.
travo_install() {
  local node=0
  if [ "${1:-}" = "--node" ]; then
    node=1
    shift
  fi
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ $node -eq 1 ]; then
    # Node.js may come from another source than Debian (with npm bundled): test the commands.
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
