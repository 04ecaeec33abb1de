#!/usr/bin/env bash
# Installs what is missing, builds kvm2-screenshot and draws docs/screenshot.png with it,
# headless: the main window with the demo radio's channels and the Edit menu open. The program
# runs with settings and data folders of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target kvm2-screenshot

folders=$(mktemp -d)
trap 'rm -rf "$folders"' EXIT
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$folders/config" XDG_DATA_HOME="$folders/data" \
    "$build/docs/kvm2-screenshot" "$root/docs/screenshot.png"
echo "docs/screenshot.png drawn"
