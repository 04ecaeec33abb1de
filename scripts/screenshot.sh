#!/usr/bin/env bash
# Installs what is missing, builds kvm2-screenshot and draws docs/screenshot.png and
# docs/compare.png with it, headless: the main window with the demo radio's channels and the Edit
# menu open, and the compare window with the demo radio's data file against a changed copy. The
# program runs with settings and data folders of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target kvm2-screenshot

folders=$(mktemp -d)
trap 'rm -rf "$folders"' EXIT
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$folders/config" XDG_DATA_HOME="$folders/data" \
    "$build/docs/kvm2-screenshot" "$root/docs/screenshot.png" "$root/docs/compare.png"
echo "docs/screenshot.png and docs/compare.png drawn"
