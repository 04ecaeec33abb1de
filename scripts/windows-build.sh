#!/usr/bin/env bash
# Builds the program for 64-bit Windows on this Linux machine, runs the test suites under Wine
# and packages it:
#   windows-build.sh              build, test, package
#   windows-build.sh --no-tests   build and package
# Qt for Windows (x86_64, MinGW-w64) comes from the archive QT_MINGW_ARCHIVE, by default
# ../shared/toolchains/qt6.4.2-mingw-w64-x86_64.tar.xz beside the project, unpacked into
# build-windows/qt6-mingw. Leaves in build-windows/:
#   portable/                       kvm2.exe and kvm2-cli.exe with every DLL and plugin they load
#   KV-M2-<version>-portable.zip    that folder, as KV-M2-<version>/
#   KV-M2-<version>-setup.exe       the installer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-windows"
archive=${QT_MINGW_ARCHIVE:-$root/../shared/toolchains/qt6.4.2-mingw-w64-x86_64.tar.xz}

tests=yes
case "${1:-}" in
"") ;;
--no-tests) tests=no ;;
*)
    echo "usage: windows-build.sh [--no-tests]" >&2
    exit 2
    ;;
esac
if [ ! -f "$archive" ]; then
    echo "windows-build.sh: no Qt for Windows at $archive (set QT_MINGW_ARCHIVE)" >&2
    exit 1
fi

bash "$root/scripts/install-deps.sh" windows
mkdir -p "$out"

# Qt for Windows, unpacked anew when the archive is another.
qt="$out/qt6-mingw"
archive_id="$(readlink -f "$archive") $(stat -c '%s %Y' "$archive")"
if [ "$(cat "$qt/.archive" 2>/dev/null)" != "$archive_id" ]; then
    echo "Unpacking $archive"
    rm -rf "$qt" "$out/unpack"
    mkdir "$out/unpack"
    tar -xJf "$archive" -C "$out/unpack"
    mv "$out/unpack/qt6-mingw" "$qt"
    rmdir "$out/unpack"
    # The toolkit's own texts in Chinese (the catalogue ToolkitCatalogue names), where a Qt
    # installation keeps them; the archive has none. Debian's catalogues of the same Qt version
    # are the same files.
    mkdir -p "$qt/translations"
    cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$qt/translations/"
    echo "$archive_id" >"$qt/.archive"
fi

build="$out/build"
portable="$out/portable"
cmake -G Ninja -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-test.sh;$out/wine/template;$qt" \
    -DKVM2_PORTABLE_DIR="$portable"
cmake --build "$build" --parallel "$(nproc)"

if [ "$tests" = yes ]; then
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
fi

# The portable folder: the programs, the plugins Qt loads for them (the Windows platform, the
# native style; print support is built into Qt6PrintSupport.dll unless the Qt has a plugin for
# it), the toolkit's Chinese texts, and every DLL these import that is not part of Windows,
# found from their import tables.
rm -rf "$portable"
mkdir -p "$portable/platforms" "$portable/styles" "$portable/translations"
cp "$build/shell/kvm2.exe" "$build/cli/kvm2-cli.exe" "$portable/"
cp "$qt/plugins/platforms/qwindows.dll" "$portable/platforms/"
cp "$qt/plugins/styles/"*.dll "$portable/styles/"
if [ -d "$qt/plugins/printsupport" ]; then
    mkdir -p "$portable/printsupport"
    cp "$qt/plugins/printsupport/"*.dll "$portable/printsupport/"
fi
cp "$qt/translations/qtbase_zh_CN.qm" "$portable/translations/"

compiler=x86_64-w64-mingw32-g++-posix
dll_folders=("$qt/bin"
    "$(dirname "$(readlink -f "$($compiler -print-file-name=libstdc++-6.dll)")")"
    "$(dirname "$(readlink -f "$($compiler -print-file-name=libwinpthread-1.dll)")")")
add_imports() {
    local dll folder
    for dll in $(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
        [ -f "$portable/$dll" ] && continue
        for folder in "${dll_folders[@]}"; do
            if [ -f "$folder/$dll" ]; then
                cp "$folder/$dll" "$portable/"
                add_imports "$portable/$dll"
                break
            fi
        done
    done
}
for binary in "$portable"/*.exe "$portable"/*/*.dll; do
    add_imports "$binary"
done
# The MinGW runtime DLLs come with their symbols: a third of the folder.
x86_64-w64-mingw32-strip --strip-unneeded "$portable"/*.exe "$portable"/*.dll "$portable"/*/*.dll

# Both programs start from the folder alone, with nothing else on the DLL search path: the
# command line prints its usage, the window program refuses an unknown option (exit status
# 2) before it opens a window, which Wine here has no screen for. Qt's offscreen platform, which
# the folder does not hold, stands in for the Windows one.
starts() {
    local expected=$1 status=0
    shift
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="Z:${qt//\//\\}\\plugins" \
        bash "$root/scripts/wine-test.sh" "$out/wine/template" - "$@" >"$out/start.txt" 2>&1 ||
        status=$?
    if [ "$status" != "$expected" ]; then
        cat "$out/start.txt" >&2
        echo "windows-build.sh: $1 does not start from the portable folder" >&2
        exit 1
    fi
    rm "$out/start.txt"
}
starts 0 "$portable/kvm2-cli.exe" --help
starts 2 "$portable/kvm2.exe" --no-such-option
echo "Portable folder: $portable ($(ls "$portable" | wc -l) entries)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="KV-M2-$version-portable.zip"
rm -rf "$out/zip" "$out/$zip"
mkdir "$out/zip"
cp -a "$portable" "$out/zip/KV-M2-$version"
(cd "$out/zip" && zip -qr "../$zip" "KV-M2-$version")
rm -rf "$out/zip"
echo "Zip: $out/$zip"

rm -f "$out/KV-M2-$version-setup.exe"
(cd "$build" && cpack -G NSIS -B "$out")
rm -rf "$out/_CPack_Packages"
echo "Installer: $out/KV-M2-$version-setup.exe"
