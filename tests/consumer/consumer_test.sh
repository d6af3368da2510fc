#!/usr/bin/env bash
# Builds the README's server of one's own (examples/minimal/main.cpp) as a project of its
# own builds it, in a temporary folder outside every build tree, with the compiler's
# defaults and no flag of ours, and drives it with node-opcua (tests/interop/minimal):
#   tests/consumer/consumer_test.sh add_subdirectory
#       takes in this source tree, which then builds the SDK's libraries and nothing else
#   tests/consumer/consumer_test.sh find_package BUILD_DIR
#       takes in a fresh cmake --install of the build tree BUILD_DIR, which holds no test,
#       benchmark or example; the program starts in the prefix's share/travo
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
way=${1:?add_subdirectory or find_package}
work="$(mktemp -d "${TMPDIR:-/tmp}/travo-consumer.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A step's output only when it fails.
quietly() {
  local log="$work/step.log"
  if ! "$@" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "FAIL: $*" >&2
    exit 1
  fi
}

mkdir "$work/source"
cp "$here/project/CMakeLists.txt" "$repo/examples/minimal/main.cpp" "$work/source/"
case "$way" in
  add_subdirectory)
    configure=(-DTRAVO_SOURCE_TREE="$repo")
    folder="$repo"
    ;;
  find_package)
    # As users install it; --strip would change nothing, as CMake never strips static libraries.
    quietly cmake --install "${2:?the build tree to install}" --prefix "$work/prefix"
    unwanted=$(cd "$work/prefix" && find . -path '*example*' -o -path '*test*' -o -path '*bench*' -o -path '*fuzz*')
    if [ -n "$unwanted" ]; then
      echo "FAIL: the install holds what no user's code may touch:" "$unwanted" >&2
      exit 1
    fi
    configure=(-DCMAKE_PREFIX_PATH="$work/prefix")
    folder="$work/prefix/share/travo"
    ;;
  *)
    echo "unknown way in: $way" >&2
    exit 2
    ;;
esac

# As a user's own shell has it: no flags from the environment either.
unset CXXFLAGS CPPFLAGS LDFLAGS
quietly cmake -S "$work/source" -B "$work/build" -G Ninja "${configure[@]}"
if [ "$way" = add_subdirectory ]; then
  for part in tests bench examples; do
    if [ -e "$work/build/travo/$part" ]; then
      echo "FAIL: taken in as a subproject, travo configured its $part" >&2
      exit 1
    fi
  done
  # A user's newer compiler may warn where ours does not: that must not fail their build.
  if grep -q -e '-Werror' "$work/build/build.ninja"; then
    echo "FAIL: taken in as a subproject, travo compiles with -Werror" >&2
    exit 1
  fi
fi
quietly cmake --build "$work/build" -j "${TRAVO_CONSUMER_JOBS:-6}"

TRAVO_MINIMAL_SERVER="$work/build/my_server" TRAVO_MINIMAL_FOLDER="$folder" \
  "$repo/tests/interop/e2e/run_test.sh" "$repo/tests/interop/minimal/minimal_server_test.js"
