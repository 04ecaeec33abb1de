#!/usr/bin/env bash
# Installs what is missing, builds the Debian package build/kvm2_VERSION_ARCH.deb with
# cpack -G DEB and checks what it installs, unpacked into a folder of its own: the desktop
# entry and the metainfo pass their validators without a remark, the MIME type file gives
# *.dat files their type, the menu entry's icon is there, and the programs start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

bash "$root/scripts/install-deps.sh" package
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/kvm2_*.deb
(cd "$build" && cpack -G DEB)
deb=$(echo "$build"/kvm2_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb" Depends

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree/root"
share="$tree/root/usr/share"

fail() {
    echo "package check: $*" >&2
    exit 1
}

entry=$(echo "$share"/applications/*.desktop)
remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"

metainfo=$(echo "$share"/metainfo/*.metainfo.xml)
remarks=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $remarks"
if grep -q '^[EWIP]: ' <<<"$remarks"; then
    fail "appstreamcli validate: $remarks"
fi

# The MIME database built from the package's type file alone names *.dat.
mkdir -p "$tree/mime/packages"
cp "$share"/mime/packages/*.xml "$tree/mime/packages/"
mime_log=$(update-mime-database "$tree/mime" 2>&1)
type=$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$entry")
grep -q ":$type:\*\.dat$" "$tree/mime/globs2" || fail "no *.dat glob for $type: $mime_log"

icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16x16 32x32 48x48 256x256 scalable; do
    ls "$share/icons/hicolor/$size/apps/$icon".* >/dev/null 2>&1 || fail "no $size icon $icon"
done

missing=$(ldd "$tree/root/usr/bin/kvm2" | grep 'not found' || true)
[ -z "$missing" ] || fail "kvm2 lacks libraries: $missing"
"$tree/root/usr/bin/kvm2-cli" --help >/dev/null || fail "kvm2-cli --help"
"$tree/root/usr/bin/kvm2-radio-sim" --help >/dev/null || fail "kvm2-radio-sim --help"
echo "Package checked: $(basename "$deb")"
