#!/usr/bin/env bash
# The README's server of one's own is examples/minimal/main.cpp byte for byte, and its
# lines of CMake are lines of the project that tests/consumer builds it with.
#   tests/consumer/readme_listing_test.sh
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
section="## A server of one's own"

# The lines of the section's first block fenced as the given language.
block() {
  awk -v section="$section" -v fence="\`\`\`$1" '
    /^## / { inside = ($0 == section) }
    inside && !copying && $0 == fence { copying = 1; next }
    copying && $0 == "```" { exit }
    copying { print }' "$repo/README.md"
}

listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
block cpp >"$listing"
if [ ! -s "$listing" ]; then
  echo "FAIL: README.md has no cpp block under '$section'" >&2
  exit 1
fi
if ! diff -u --label README.md --label examples/minimal/main.cpp "$listing" "$repo/examples/minimal/main.cpp"; then
  echo "FAIL: README.md's listing and examples/minimal/main.cpp differ" >&2
  exit 1
fi

project="$repo/tests/consumer/project/CMakeLists.txt"
lines=0
while IFS= read -r line; do
  lines=$((lines + 1))
  if ! sed 's/^ *//' "$project" | grep -qxF -- "$line"; then
    echo "FAIL: README.md's CMake line '$line' is not one of $project" >&2
    exit 1
  fi
done < <(block cmake)
if [ "$lines" -eq 0 ]; then
  echo "FAIL: README.md has no cmake block under '$section'" >&2
  exit 1
fi
