#!/usr/bin/env bash
# Installs the Debian packages the program needs, only those that are missing.
#   install-deps.sh build    compiler, CMake and Qt development packages
set -euo pipefail

packages=(g++ make cmake qt6-base-dev qt6-serialport-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
