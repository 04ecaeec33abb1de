#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds (default 60).
# Does nothing when clang is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

if ! command -v clang++ >/dev/null; then
    echo "clang++ not installed: fuzzing skipped"
    exit 0
fi
bash "$root/scripts/install-deps.sh" build
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DKVM2_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target fuzz_datafile
# The build writes seed data files into the corpus; the run adds what it finds.
"$build/fuzz/fuzz_datafile" -max_total_time="$seconds" -print_final_stats=1 "$build/fuzz/corpus"
