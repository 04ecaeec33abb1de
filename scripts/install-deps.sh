#!/usr/bin/env bash
# Installs the Debian packages the program needs, only those that are missing.
#   install-deps.sh build    compiler, CMake, Qt development packages and the build's tools
#   install-deps.sh run      the same, and the fonts the windows need (Chinese included)
#   install-deps.sh format   the same as build, and clang-format for the check of the sources
#   install-deps.sh fuzz     the same as build, and clang with the libFuzzer and sanitizer runtimes
#   install-deps.sh package  the same as build, and what builds and checks the Debian package
#   install-deps.sh windows  the same as build, and what the Windows build needs: the MinGW-w64
#                            cross compiler, Wine for the tests (with the fonts they expect),
#                            NSIS for the installer, icoutils for its icon, zip
set -euo pipefail

# qt6-translations-l10n: the toolkit's own texts (standard buttons, file and print dialogs) in
# Chinese; the tests check them.
packages=(g++ make cmake qt6-base-dev qt6-serialport-dev qt6-translations-l10n)
# rsvg-convert renders the application icon in its PNG sizes during the build; help2man makes
# the manual pages from the programs' --help.
packages+=(librsvg2-bin help2man)
case "${1:-build}" in
build) ;;
# The X11 platform plugin comes with libqt6gui6, which qt6-base-dev pulls in.
run) packages+=(fonts-dejavu-core fonts-wqy-microhei) ;;
# Debian 12's clang-format is version 14, which the repository's .clang-format is written for.
format) packages+=(clang-format) ;;
# The runtimes -fsanitize=fuzzer,address,undefined links against are only recommended by
# clang's packages, and recommendations are not installed.
fuzz) packages+=(clang libclang-rt-dev) ;;
# CPack finds the programs among the files with file and their library packages with
# dpkg-shlibdeps, and dpkg-dev's dpkg-buildflags gives the hardening flags; the validators of
# the desktop entry, the metainfo and the MIME type file, gio to look the data files' type up
# in the MIME database built from it, and lintian for the package as a whole.
package) packages+=(dpkg-dev file desktop-file-utils appstream shared-mime-info libglib2.0-bin
    lintian) ;;
# Qt for Windows needs std::thread: the posix flavour of the compiler. The Linux Qt provides the
# host tools (moc, rcc, uic) of the same version.
windows)
    packages+=(ninja-build xz-utils g++-mingw-w64-x86-64-posix wine64 nsis icoutils zip
        fonts-dejavu-core fonts-wqy-microhei)
    ;;
*)
    echo "usage: install-deps.sh build|run|format|fuzz|package|windows" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
