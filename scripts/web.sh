#!/usr/bin/env bash
# Builds Torvel as a static web page into build-web/: index.html (holding its
# style and scripts), torvel.wasm, the icons, the manifest and the service
# worker, all with relative addresses, so the folder works from any static
# host and any sub-path. Installs the Debian
# packages the build needs when they are missing.
#   scripts/web.sh [--serve [PORT]]
#     --serve  also serve the page on 127.0.0.1:PORT (default 8000) and print
#              the address to open; Ctrl+C stops it
#   environment: JOBS, TORVEL_WEB_BUILD the build tree (default build-wasm),
#                TORVEL_WEB_SITE the site folder (default build-web)
set -euo pipefail
usage="usage: scripts/web.sh [--serve [PORT]]"
. "$(dirname "$0")/common.sh"

serve=false
port=8000
while [ $# -gt 0 ]; do
    case "$1" in
        --serve)
            serve=true
            if [ $# -ge 2 ] && [[ $2 != -* ]]; then
                port=$2
                shift
            fi
            ;;
        --help)
            echo "$usage"
            exit 0
            ;;
        *)
            usage_error "unknown argument: $1"
            ;;
    esac
    shift
done
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || [ $((10#$port)) -lt 1 ] || [ $((10#$port)) -gt 65535 ]; then
    usage_error "PORT must be a number from 1 to 65535, not \"$port\""
fi
port=$((10#$port))
build=$(build_folder TORVEL_WEB_BUILD build-wasm)
site=$(build_folder TORVEL_WEB_SITE build-web)

# The site folder is replaced whole, so it must be one this script made (or
# not be there yet): nothing else is ever deleted.
is_site() { [ -f "$1/index.html" ] && [ -f "$1/torvel.wasm" ]; }
if [ -e "$site" ] && ! is_site "$site" && ! { [ -d "$site" ] && [ -z "$(ls -A "$site")" ]; }; then
    echo "web.sh: $site is there and is not a Torvel site; not replacing it" >&2
    exit 2
fi

"$root/scripts/install-deps.sh" --web
# Debian's emscripten needs Node.js modules of Debian's (acorn), which a Node
# from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs"

fresh="$site.new-$$"
rm -rf "$fresh"
cp -R "$build/site" "$fresh"
rm -rf "$site"
mv "$fresh" "$site"
echo "web.sh: the page is in $site" >&2

$serve || exit 0
exec python3 - "$site" "$port" <<'PYTHON'
import functools
import http.server
import sys

site, port = sys.argv[1], int(sys.argv[2])
handler = http.server.SimpleHTTPRequestHandler
handler.extensions_map.update({".js": "text/javascript", ".wasm": "application/wasm",
                               ".webmanifest": "application/manifest+json", ".png": "image/png"})
try:
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(handler, directory=site))
except OSError as error:
    print(f"web.sh: cannot serve on 127.0.0.1:{port}: {error.strerror}", file=sys.stderr)
    sys.exit(1)
print(f"Torvel: open http://127.0.0.1:{port}/ (Ctrl+C stops the server)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
