#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulated radio in build/, attaches the
# simulated radio to a port slot (slot 1 unless a USB serial adapter has it) and starts the
# program.
# When the program exits, the simulated radio stops and the slot is given back.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target kvm2 kvm2-cli kvm2-radio-sim
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "kvm2 is built (build/shell/kvm2) but there is no display to show it on." >&2
    exit 1
fi

# kvm2-cli keeps the pins in the program's settings store, where the window finds them.
cli="$build/cli/kvm2-cli"

sim_out=$(mktemp)
sim_pid=""
slot=""
previous=""
cleanup() {
    if [ -n "$slot" ]; then
        if [ -n "$previous" ]; then
            "$cli" ports --pin "$slot" -- "$previous" || true
        else
            "$cli" ports --unpin "$slot" || true
        fi
    fi
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -f "$sim_out"
}
trap cleanup EXIT

"$build/sim/kvm2-radio-sim" >"$sim_out" &
sim_pid=$!
for _ in $(seq 100); do
    [ -s "$sim_out" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.05
done
device=$(head -n 1 "$sim_out")
if [ -z "$device" ]; then
    echo "kvm2-radio-sim did not start; kvm2 runs without it." >&2
else
    # Slot 1, unless a USB serial adapter (what a programming cable is) or a pin to a present
    # device holds it: a built-in serial port there just moves up one slot. Otherwise the first
    # slot without a device; a pin left behind to a device that is gone counts as none.
    while read -r number path source _; do
        free=false
        if [ "$path" = "-" ] || { [ "$source" = "pinned" ] && [ ! -e "$path" ]; }; then
            free=true
        elif [ "$number" = 1 ] && [ "$source" = "detected" ]; then
            case "$path" in
            */ttyUSB* | */ttyACM* | */cu.usb* | */tty.usb*) ;;
            *) free=true ;;
            esac
        fi
        if $free; then
            slot=$number
            # The pin it had is put back when the program exits.
            if [ "$source" = "pinned" ]; then
                previous=$path
            fi
            break
        fi
    done < <("$cli" ports | tail -n +2)
    if [ -z "$slot" ]; then
        echo "Every port slot has a device; kvm2 runs without kvm2-radio-sim." >&2
    elif ! "$cli" ports --pin "$slot" -- "$device"; then
        slot=""
        echo "kvm2 runs without kvm2-radio-sim." >&2
    else
        echo "kvm2-radio-sim answers on $device, port slot $slot (COM$slot)."
        if [ "$slot" != 1 ]; then
            echo "Choose COM$slot under Setup > Communication Port to talk to it." >&2
        fi
    fi
fi

"$build/shell/kvm2"
