#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulated radio in build/, attaches
# simulated radios to port slots (slot 1 and up, past USB serial adapters) and starts the
# program.
#   run.sh               one simulated radio
#   run.sh --radios N    N simulated radios (1-20), for writing several radios at once
# When the program exits, the simulated radios stop and the slots are given back.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

usage() {
    echo "usage: run.sh [--radios N]   (N simulated radios, 1-20; default 1)" >&2
    exit 2
}
radios=1
while [ $# -gt 0 ]; do
    case "$1" in
    --radios)
        [ $# -ge 2 ] || usage
        radios=$2
        shift 2
        ;;
    --radios=*)
        radios=${1#--radios=}
        shift
        ;;
    *) usage ;;
    esac
done
case "$radios" in
'' | *[!0-9]*) usage ;;
esac
{ [ "$radios" -ge 1 ] && [ "$radios" -le 20 ]; } || usage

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
taken=()    # the slots pinned to simulated radios, in the order taken
previous=() # the pin each of them had before, empty for none
cleanup() {
    # Last taken first, so that every slot gets back exactly what it had.
    local k
    for ((k = ${#taken[@]} - 1; k >= 0; k--)); do
        if [ -n "${previous[k]}" ]; then
            "$cli" ports --pin "${taken[k]}" -- "${previous[k]}" || true
        else
            "$cli" ports --unpin "${taken[k]}" || true
        fi
    done
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -f "$sim_out"
}
trap cleanup EXIT

# The first slot a simulated radio may take, as "SLOT SOURCE PATH": one without a device, one
# pinned to a device that is gone, or one a built-in serial port holds, which just moves up a
# slot. A USB serial adapter (what a programming cable is) and a pin to a present device stay
# where they are. Nothing when every slot is held.
free_slot() {
    local number path source
    while read -r number path source _; do
        if [ "$path" = "-" ] || { [ "$source" = "pinned" ] && [ ! -e "$path" ]; }; then
            echo "$number $source $path"
            return
        fi
        if [ "$source" = "detected" ]; then
            case "$path" in
            */ttyUSB* | */ttyACM* | */cu.usb* | */tty.usb*) ;;
            *)
                echo "$number $source $path"
                return
                ;;
            esac
        fi
    done < <("$cli" ports | tail -n +2)
}

# One simulator process runs every radio; it prints one device path per line.
"$build/sim/kvm2-radio-sim" --count "$radios" >"$sim_out" &
sim_pid=$!
for _ in $(seq 100); do
    [ "$(wc -l <"$sim_out")" -ge "$radios" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.05
done
mapfile -t devices < <(head -n "$radios" "$sim_out")
if [ ${#devices[@]} -lt "$radios" ]; then
    echo "kvm2-radio-sim did not start; kvm2 runs without it." >&2
    devices=()
fi

for device in "${devices[@]}"; do
    read -r slot source path < <(free_slot) || true
    if [ -z "${slot:-}" ]; then
        echo "Every port slot has a device; $device is left unattached." >&2
        break
    fi
    if ! "$cli" ports --pin "$slot" -- "$device"; then
        echo "$device is left unattached." >&2
        break
    fi
    taken+=("$slot")
    # A pin to a device that is gone is put back when the program exits.
    if [ "$source" = "pinned" ]; then
        previous+=("$path")
    else
        previous+=("")
    fi
    echo "kvm2-radio-sim answers on $device, port slot $slot (COM$slot)."
    slot=""
done
if [ ${#taken[@]} -eq 1 ] && [ "${taken[0]}" != 1 ]; then
    echo "Choose COM${taken[0]} under Setup > Communication Port to talk to it." >&2
elif [ ${#taken[@]} -gt 1 ]; then
    echo "Clone > Write to Several Radios writes to all of them at once." >&2
fi

"$build/shell/kvm2"
