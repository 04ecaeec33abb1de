#!/usr/bin/env bash
# Installs what is missing, builds the Debian package build-package/kvm2_VERSION_ARCH.deb with
# the distribution's compiler and linker flags (dpkg-buildflags, all hardening) and cpack -G DEB,
# and checks it: lintian finds no error, and in what it installs, unpacked into a folder of its
# own, the desktop entry and the metainfo pass their validators without a remark, the MIME type
# file gives data files their type by their content and other .dat files not, the menu entry's
# icon and the manual pages are there, and the programs start, help and version without a
# display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"

bash "$root/scripts/install-deps.sh" package
# dpkg-buildflags maps the folder it runs in to "." in the debugging information.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/kvm2_*.deb
(cd "$build" && cpack -G DEB)
deb=$(echo "$build"/kvm2_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb" Depends

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

fail() {
    echo "package check: $*" >&2
    exit 1
}

# Errors fail the check; warnings and the rest are shown.
lintian_log=$(lintian --pedantic --display-info --fail-on error "$deb" 2>&1) ||
    fail "lintian: $lintian_log"
echo "lintian: ${lintian_log:-no remarks}"

dpkg-deb -x "$deb" "$tree/root"
share="$tree/root/usr/share"
bin="$tree/root/usr/bin"

version=$(dpkg-deb --field "$deb" Version)
changelog_version=$(zcat "$share/doc/kvm2/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's last entry is $changelog_version, the package $version"
for program in kvm2 kvm2-cli kvm2-radio-sim; do
    [ -s "$share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done

entry=$(echo "$share"/applications/*.desktop)
remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"

metainfo=$(echo "$share"/metainfo/*.metainfo.xml)
remarks=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $remarks"
if grep -q '^[EWIP]: ' <<<"$remarks"; then
    fail "appstreamcli validate: $remarks"
fi

icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16x16 32x32 48x48 256x256 scalable; do
    ls "$share/icons/hicolor/$size/apps/$icon".* >/dev/null 2>&1 || fail "no $size icon $icon"
done

missing=$(ldd "$bin/kvm2" | grep 'not found' || true)
[ -z "$missing" ] || fail "kvm2 lacks libraries: $missing"

# The programs run with settings and data folders of their own, never the user's.
mkdir -p "$tree/home"
run=(env HOME="$tree/home" XDG_CONFIG_HOME="$tree/home/config" XDG_DATA_HOME="$tree/home/data")
# As over ssh: no display, and a window system that needs one.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
help=$("${run[@]}" "${nodisplay[@]}" "$bin/kvm2" --help) || fail "kvm2 --help"
grep -q '^Usage: ' <<<"$help" || fail "kvm2 --help: $help"
[ "$("${run[@]}" "${nodisplay[@]}" "$bin/kvm2" --version)" = "KV-M2 $version" ] ||
    fail "kvm2 --version"
"${run[@]}" "$bin/kvm2-cli" --help >/dev/null || fail "kvm2-cli --help"
[ "$("${run[@]}" "$bin/kvm2-cli" --version)" = "kvm2-cli $version" ] || fail "kvm2-cli --version"
"${run[@]}" "$bin/kvm2-radio-sim" --help >/dev/null || fail "kvm2-radio-sim --help"

# The data files' type, by content: the MIME database built from the package's type file,
# ahead of the system's, gives it to data files the programs saved, whatever their name, and to
# no other .dat file; no name pattern claims .dat.
mkdir -p "$tree/mime/packages"
cp "$share"/mime/packages/*.xml "$tree/mime/packages/"
mime_log=$(update-mime-database "$tree/mime" 2>&1) || fail "update-mime-database: $mime_log"
type=$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$entry")
grep -aq "$type" "$tree/mime/magic" || fail "no magic for $type: $mime_log"
if grep -q ":$type:" "$tree/mime/globs2"; then
    fail "$type is given by name: $(grep ":$type:" "$tree/mime/globs2")"
fi
content_type() {
    XDG_DATA_HOME="$tree/home/data" XDG_DATA_DIRS="$tree:/usr/share" GIO_USE_VFS=local \
        gio info --attributes=standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
files="$tree/files"
mkdir -p "$files"
# The demo radio as the simulated radio saves it at exit, an empty radio and one whose memory
# does not compress (stored in the plain form) as kvm2-cli packs them.
"${run[@]}" "$bin/kvm2-radio-sim" --dump "$files/demo.dat" >"$files/sim.out" &
sim=$!
for _ in $(seq 100); do
    [ -s "$files/sim.out" ] && break
    sleep 0.1
done
kill -TERM "$sim"
wait "$sim" || fail "kvm2-radio-sim --dump"
head -c 4096 /dev/zero | tr '\0' '\377' >"$files/empty.bin"
head -c 4096 /dev/urandom >"$files/noise.bin"
for image in empty noise; do
    "${run[@]}" "$bin/kvm2-cli" pack "$files/$image.bin" "$files/$image.dat" ||
        fail "kvm2-cli pack $image.bin"
done
cp "$files/demo.dat" "$files/demo"
for file in demo.dat demo empty.dat noise.dat; do
    found=$(content_type "$files/$file")
    [ "$found" = "$type" ] || fail "the data file $file is $found, not $type"
done
# Other programs' .dat files: random bytes, zeros, text.
{ printf 'x'; head -c 4095 /dev/urandom; } >"$files/random.dat"
head -c 4096 /dev/zero >"$files/zeros.dat"
echo "not a radio" >"$files/notes.dat"
for file in random.dat zeros.dat notes.dat; do
    found=$(content_type "$files/$file")
    [ -n "$found" ] && [ "$found" != "$type" ] || fail "$file is ${found:-of no type}"
done
echo "Package checked: $(basename "$deb")"
