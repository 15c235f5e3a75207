#!/usr/bin/env bash
# Installs the Debian packages that building and testing Torvel need, when
# any is missing. Uses sudo when not run as root.
#
#   scripts/install-deps.sh [--package | --web | --test]
#     (none)      the desktop game's build
#     --package   and scripts/package.sh's tools
#     --web       the web page's build alone (scripts/web.sh)
#     --test      all of them, and what the tests and benchmarks need
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    libsdl2-dev libpng-dev libgif-dev libspeechd-dev libglib2.0-dev hershey-fonts-data
)
# The page: Debian's emscripten (which brings its clang and Node.js) and
# binaryen; python3 serves it (web.sh --serve).
web=(cmake make hershey-fonts-data emscripten binaryen python3 terser rollup)
case "${1:-}" in
    "") ;;
    --package)
        # scripts/package.sh: dpkg-shlibdeps, dpkg-gencontrol and dpkg-buildflags.
        packages+=(dpkg-dev)
        ;;
    --web)
        packages=("${web[@]}")
        ;;
    --test)
        # The real-window, sound, fuzz, install and package tests (openbox: a
        # window manager for the fullscreen test; groff-base and man-db check
        # the manual page; clang-format checks the code's formatting; lintian
        # and appstream check the Debian package and its metainfo), and the
        # page's tests in Debian's Chromium, Firefox ESR and WebKitGTK (its
        # WebDriver brings the MiniBrowser it drives, under xvfb); fairy-stockfish
        # and xboard for the xboard engine's perft, match and GUI tests.
        # googletest and Google Benchmark: the tests' and benchmarks' libraries;
        # speech-dispatcher: a real daemon for the window's speech test.
        packages+=(googletest libgtest-dev libbenchmark-dev
                   xvfb xauth xdotool x11-apps x11-utils imagemagick sox python3
                   clang libclang-rt-14-dev desktop-file-utils libx11-dev
                   openbox groff-base man-db clang-format dpkg-dev lintian appstream time
                   speech-dispatcher xdg-utils shared-mime-info libglib2.0-bin
                   "${web[@]}" chromium firefox-esr webkit2gtk-driver fairy-stockfish xboard)
        ;;
    *)
        echo "install-deps.sh: unknown option '$1' (usage: scripts/install-deps.sh [--package | --web | --test])" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The page's tests install their browser driver with npm. A Node.js from
# elsewhere that brings an npm of its own is used as it is (Debian's npm
# would conflict with it).
if [ "${1:-}" = "--test" ] && ! command -v npm >/dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
