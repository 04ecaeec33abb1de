#!/usr/bin/env bash
# Runs one cross-built Windows program under wine64 for CTest (its CMAKE_CROSSCOMPILING_EMULATOR):
#   wine-test.sh TEMPLATE QT PROGRAM.exe [ARGS...]
# The program finds the DLLs of QT (the unpacked Qt for Windows) and of the MinGW runtime, and
# the plugins of QT, where they are: nothing is copied next to it. With QT "-" it finds only
# what lies beside it. Each run gets a Wine prefix of its own, copied from TEMPLATE (made on
# first use), so that no test sees another's registry or files. Wine maps COM1, COM2... to the machine's /dev/ttyS*,
# and opening one with no UART behind it never returns under Wine: the template has these
# mappings switched off. Wine passes no QT_* variable to the program, so each goes as WINEQT_*;
# a Qt Test program writes its results to a file (it has no console to print to under Wine),
# which is printed afterwards. The exit status is the program's.
set -euo pipefail

usage="usage: wine-test.sh TEMPLATE QT PROGRAM.exe [ARGS...]"
template=$(realpath -m "${1:?$usage}")
qt=${2:?$usage}
[ "$qt" = - ] || qt=$(readlink -f "$qt")
program=$(readlink -f "${3:?$usage}")
shift 3

wine=${WINE:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
unset DISPLAY WAYLAND_DISPLAY

wine_version=$("$wine" --version)

make_template() {
    local staging="$template.new"
    rm -rf "$staging" "$template"
    WINEPREFIX="$staging" "$wine" wineboot --init >/dev/null 2>&1
    echo "$wine_version" >"$staging/wine-version"
    for n in $(seq 1 20); do
        WINEPREFIX="$staging" "$wine" reg add 'HKLM\Software\Wine\Ports' /v "COM$n" /d '' /f \
            >/dev/null 2>&1
    done
    WINEPREFIX="$staging" "$wineserver" -w
    rm -f "$staging"/dosdevices/com*
    # The fonts the tests are written for, as a Windows machine has its own.
    ln -s /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf \
        /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$staging/drive_c/windows/Fonts/"
    # Wine links the profile's Documents, Desktop... to the user's own folders.
    find "$staging/drive_c/users" -type l | while read -r link; do
        rm "$link"
        mkdir "$link"
    done
    mv "$staging" "$template"
}

mkdir -p "$(dirname "$template")"
(
    flock 9
    [ "$(cat "$template/wine-version" 2>/dev/null)" = "$wine_version" ] || make_template
) 9>"$template.lock"

work=$(mktemp -d "$(dirname "$template")/run.XXXXXX")
export WINEPREFIX="$work/prefix"
cleanup() {
    "$wineserver" -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
# Wine's own files are only read: links to them make a prefix in a moment. The registry and
# the profile are written, so they are copies.
cp -al "$template" "$WINEPREFIX"
rm "$WINEPREFIX"/*.reg
cp "$template"/*.reg "$WINEPREFIX"/
rm -rf "$WINEPREFIX/drive_c/users"
cp -a "$template/drive_c/users" "$WINEPREFIX/drive_c/users"
# Unix paths under /tmp that tests pass on resolve to C:\tmp inside Wine.
rm -rf "$WINEPREFIX/drive_c/tmp"
ln -s /tmp "$WINEPREFIX/drive_c/tmp"

windows_path() { echo "Z:${1//\//\\}"; }
if [ "$qt" != - ]; then
    compiler=x86_64-w64-mingw32-g++-posix
    runtime=$(dirname "$(readlink -f "$($compiler -print-file-name=libstdc++-6.dll)")")
    winpthread=$(dirname "$(readlink -f "$($compiler -print-file-name=libwinpthread-1.dll)")")
    export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path "$winpthread")"
    export QT_PLUGIN_PATH="$(windows_path "$qt/plugins")"
fi

while IFS='=' read -r name _; do
    case "$name" in QT_*) export "WINE$name=${!name}" ;; esac
done < <(env)

arguments=("$@")
results=""
case "$(basename "$program")" in
tst_*)
    results="$work/results.txt"
    arguments+=(-o "$(windows_path "$results"),txt")
    ;;
esac

status=0
"$wine" "$program" "${arguments[@]}" || status=$?
[ -z "$results" ] || cat "$results" 2>/dev/null || echo "no results written (exit status $status)"
exit "$status"
