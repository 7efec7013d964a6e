#!/usr/bin/env bash
# Installs the Debian packages Deadhaul needs (only what is missing, through apt-get) and builds
# into build/.
#
#   bash scripts/setup.sh                  the desktop program's packages, then build everything
#   bash scripts/setup.sh --target T       the same, building only the CMake target T
#   bash scripts/setup.sh --web --no-build also the web build's packages (scripts/web.sh)
#   bash scripts/setup.sh --browser ...    also Chromium, for the browser test
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libgl1-mesa-dev libgl1-mesa-dri xvfb xauth
  libbullet-dev libbox2d-dev librecast-dev libopenal-dev
  libglm-dev libtweeny-dev libssl-dev openssl nlohmann-json3-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-matplotlib
  slurm-wlm munge
)
# The web build compiles the engine's libraries from Debian's source packages (dpkg-dev) with
# Debian's Emscripten; the game's header-only libraries come from the packages above.
WEB_PACKAGES=(emscripten dpkg-dev cmake ninja-build fonts-dejavu-core
  libglm-dev nlohmann-json3-dev libtweeny-dev libstb-dev libcli11-dev)
BROWSER_PACKAGES=(chromium)

build=1
target=()
wanted=("${PACKAGES[@]}")
while (($#)); do
  case "$1" in
    --web) wanted+=("${WEB_PACKAGES[@]}") ;;
    --browser) wanted+=("${BROWSER_PACKAGES[@]}") ;;
    --no-build) build=0 ;;
    --target) target=(--target "$2"); shift ;;
    *) echo "setup: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Emscripten and the browser test run on Node.js; one already on the machine will do.
if printf '%s\n' "${wanted[@]}" | grep -qx emscripten && ! command -v node >/dev/null; then
  missing+=(nodejs npm)
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
((build)) || exit 0

jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
# ccache, where installed, makes rebuilds of an unchanged tree cheap; it is not required.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" >/dev/null
cmake --build build -j "$jobs" "${target[@]}"
