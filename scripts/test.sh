#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   test.sh              normal build in build/
#   test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build="$root/build"
options=()
if [ "${1:-}" = "--sanitize" ]; then
    build="$root/build-sanitize"
    options+=(-DKVM2_SANITIZE=ON)
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/leaks.supp:print_suppressions=0}
fi

bash "$root/scripts/install-deps.sh" build
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build" -j"$(nproc)"

# Every test and benchmark keeps its settings and data in folders of its own. The suite runs
# with a home folder of its own, which must still be empty afterwards: anything in it would
# have landed in the user's real folders.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$home" \
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
written=$(find "$home" -mindepth 1)
if [ -n "$written" ]; then
    echo "The tests wrote into the home folder:" >&2
    echo "$written" >&2
    exit 1
fi
