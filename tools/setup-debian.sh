#!/usr/bin/env bash
# Installs the Debian packages that building and testing travo need, when missing.
# Sourced by run-tests and run-server; runs apt only when something is absent.
set -euo pipefail

travo_packages=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libtinyxml2-dev
                clang libclang-rt-14-dev)

travo_missing=()
for package in "${travo_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    travo_missing+=("$package")
  fi
done

# Node.js may come from another source than Debian (with npm bundled): test the commands.
command -v node >/dev/null 2>&1 || travo_missing+=(nodejs)
command -v npm >/dev/null 2>&1 || travo_missing+=(npm)

if [ ${#travo_missing[@]} -gt 0 ]; then
  echo "Installing: ${travo_missing[*]}"
  travo_sudo=""
  [ "$(id -u)" -ne 0 ] && travo_sudo="sudo"
  $travo_sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $travo_sudo apt-get install -y -qq --no-install-recommends "${travo_missing[@]}"
fi
