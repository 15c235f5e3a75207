#!/usr/bin/env bash
# Builds the Debian package torvel_VERSION_ARCH.deb into build-package/ (or
# OUTPUT_DIR) from a clean Release build, with Debian's own tools and ways:
# dpkg-buildflags' hardening flags; `cmake --install` into a staged /usr tree,
# the programs in /usr/games as befits a game; the manual page and changelog
# compressed and the copyright file beside them; the programs stripped;
# dependencies from dpkg-shlibdeps, the control file from dpkg-gencontrol,
# the archive from dpkg-deb. Installs the Debian packages it needs when
# missing (through sudo when not root).
#
#   scripts/package.sh [OUTPUT_DIR]      environment: JOBS
#
# Only the finished .deb is written to OUTPUT_DIR; the build happens in a
# folder of its own inside it, removed afterwards.
set -euo pipefail

usage="usage: scripts/package.sh [OUTPUT_DIR]"
. "$(dirname "$0")/common.sh"
case "${1:-}" in
    -h | --help)
        echo "$usage"
        exit 0
        ;;
    -*) usage_error "unknown option '$1'" ;;
esac
[ $# -le 1 ] || usage_error "one OUTPUT_DIR at most, got $#"

source_dir=$root
out=${1:-$source_dir/build-package}
[[ $out == /* ]] || out=$PWD/$out
# The compiler's flags carry the source and build folders' paths, and CMake
# splits them at blanks.
for folder in "$source_dir" "$out"; do
    [[ $folder != *[[:space:]]* ]] || fail "the folder '$folder' has a blank in its path"
done
[ ! -e "$out" ] || [ -d "$out" ] || fail "'$out' exists and is not a folder"
mkdir -p "$out" || fail "cannot make the folder '$out'"
out=$(cd "$out" && pwd)

"$source_dir/scripts/install-deps.sh" --package || fail "cannot install the packages the build needs"

umask 022
work=$(mktemp -d "$out/.package.XXXXXX") || fail "cannot make a work folder in '$out'"
trap 'rm -rf "$work"' EXIT
build=$work/build
stage=$build/debian/torvel

# Debian's build flags (hardening included), from the source folder so that
# -ffile-prefix-map keeps its path out of the programs; the build folder's
# own, unpredictable name is mapped as well (the last map given is tried
# first), so that the same sources give the same package. CMake reads no
# CPPFLAGS, so they go with the compiler's flags.
cd "$source_dir"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$build=."
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVEL_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >/dev/null || fail "cmake could not configure the build"
cmake --build "$build" -j"$jobs" || fail "the build failed"
DESTDIR=$stage cmake --install "$build" >/dev/null || fail "cmake --install failed"

# The rest works in the build folder, where CMake wrote debian/control,
# debian/changelog and debian/copyright, as dpkg's tools expect them.
cd "$build"
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -STimestamp)
doc=$stage/usr/share/doc/torvel
man=$stage/usr/share/man/man6
mkdir -p "$doc"
install -m 0644 debian/copyright "$doc/copyright"
# A package whose version has no Debian revision is native: its changelog
# is changelog.gz, not changelog.Debian.gz.
gzip -9n <debian/changelog >"$doc/changelog.gz"
for page in "$man"/*.6; do
    if [ -L "$page" ]; then
        ln -s "$(readlink "$page").gz" "$page.gz" && rm "$page"
    else
        gzip -9n "$page"
    fi
done
strip --remove-section=.comment --remove-section=.note "$stage"/usr/games/*

mkdir -p "$stage/DEBIAN"
dpkg-shlibdeps -Tdebian/torvel.substvars debian/torvel/usr/games/* || fail "dpkg-shlibdeps failed"
dpkg-gencontrol -ptorvel -P"$stage" -Tdebian/torvel.substvars || fail "dpkg-gencontrol failed"
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
    xargs -0 md5sum >DEBIAN/md5sums)

version=$(dpkg-parsechangelog -SVersion)
deb=torvel_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
dpkg-deb --root-owner-group --build "$stage" "$work/$deb" >/dev/null || fail "dpkg-deb failed"
mv -f "$work/$deb" "$out/$deb"
echo "$out/$deb"
