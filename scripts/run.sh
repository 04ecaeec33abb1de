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

# The program's settings store on Linux: group "SoftWare\ \KV-M2" of this INI file; the value
# PortN pins port slot N to a device path.
ini="${XDG_CONFIG_HOME:-$HOME/.config}/KV-M2/KV-M2.ini"
pin_key() { printf '%%20\\KV-M2\\Port%s' "$1"; }

# Prints the pin of slot $1 as stored (nothing when there is none).
get_pin() {
    [ -f "$ini" ] || return 0
    KEY=$(pin_key "$1") awk '
        BEGIN { key = tolower(ENVIRON["KEY"]) "=" }
        /^\[/ { section = (tolower($0) == "[software]"); next }
        section && index(tolower($0), key) == 1 { print substr($0, length(key) + 1); exit }
    ' "$ini"
}

# Stores $2 as the pin of slot $1; the empty text removes the pin.
set_pin() {
    mkdir -p "$(dirname "$ini")"
    touch "$ini"
    KEY=$(pin_key "$1") VALUE="$2" awk '
        BEGIN { key = ENVIRON["KEY"]; lower = tolower(key) "=" }
        function put() { print key "=" ENVIRON["VALUE"]; done = 1 }
        /^\[/ {
            if (section && !done) put()
            section = (tolower($0) == "[software]")
            print
            next
        }
        section && index(tolower($0), lower) == 1 { if (!done) put(); next }
        { print }
        END {
            if (section && !done) put()
            if (!done) { print "[SoftWare]"; put() }
        }
    ' "$ini" >"$ini.tmp"
    mv "$ini.tmp" "$ini"
}

sim_out=$(mktemp)
sim_pid=""
slot=""
previous=""
cleanup() {
    if [ -n "$slot" ]; then
        set_pin "$slot" "$previous"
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
            break
        fi
    done < <("$build/cli/kvm2-cli" ports | tail -n +2)
    if [ -z "$slot" ]; then
        echo "Every port slot has a device; kvm2 runs without kvm2-radio-sim." >&2
    else
        previous=$(get_pin "$slot")
        set_pin "$slot" "$device"
        echo "kvm2-radio-sim answers on $device, port slot $slot (COM$slot)."
        if [ "$slot" != 1 ]; then
            echo "Choose COM$slot under Setup > Communication Port to talk to it." >&2
        fi
    fi
fi

"$build/shell/kvm2"
