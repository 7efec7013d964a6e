#!/usr/bin/env bash
# The game in a browser: installs what is missing (Debian's Emscripten and the headers the game
# compiles with, through scripts/setup.sh --web), builds the libraries for WebAssembly into the
# cache (scripts/web/libs.sh), builds the page into build-web/page, and serves it on
# http://127.0.0.1:8642/ until stopped.
#
#   bash scripts/web.sh            build, then serve (DEADHAUL_WEB_PORT sets the port)
#   bash scripts/web.sh build      build only; the page is a folder of static files
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --web --no-build

[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
# Emscripten's JavaScript tools need Debian's Node.js modules (node-acorn), which a Node.js
# not from Debian does not look in.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 4)) && jobs=4
libs=$(JOBS=$jobs bash scripts/web/libs.sh | tail -1)
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDEADHAUL_WEB_LIBS="$libs" >/dev/null
cmake --build build-web -j "$jobs"
echo "web: the page is in build-web/page"

[ "${1:-}" = build ] && exit 0
exec node web/serve.mjs build-web/page --port "${DEADHAUL_WEB_PORT:-8642}"
