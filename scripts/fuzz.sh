#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds (default 60):
#   fuzz_datafile       data files, and the compressor
#   fuzz_channelcsv     channel tables in the program's own CSV form, and CSV records
#   fuzz_chirpcsv       CHIRP channel lists
#   fuzz_clonesession   reads and writes over a fake link, the radio's answers from the input
# Installs clang and its fuzzer runtime when they are missing. Fails when clang++ cannot be
# found, or when a target finds a crash (its input is kept in build-fuzz/fuzz/artifacts).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

bash "$root/scripts/install-deps.sh" fuzz
if ! command -v clang++ >/dev/null; then
    echo "clang++ is not installed: cannot build the fuzz targets" >&2
    exit 1
fi
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DKVM2_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=(datafile channelcsv chirpcsv clonesession)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# The build writes each target's seeds into its corpus; the run adds what it finds. Inputs are
# a few KB, so an allocation beyond the malloc limit is an unbounded one.
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
failed=()
for name in "${targets[@]}"; do
    echo "== fuzz_$name: $seconds s"
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -malloc_limit_mb=128 \
        -print_final_stats=1 -artifact_prefix="$artifacts/fuzz_$name-" \
        "$build/fuzz/corpus/$name" || failed+=("fuzz_$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
