#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, FreeType, SDL2_ttf, Bullet, Box2D,
# Recast/Detour, OpenSSL's libcrypto) for WebAssembly from Debian's source packages, into a
# cache outside the work tree, and writes the CMake file that points the web build at them.
#
#   bash scripts/web/libs.sh            # prints the path of that CMake file on its last line
#
# The cache is $DEADHAUL_WEB_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/deadhaul-web. Each library
# lands in its own folder named after its source version and a hash of its recipe below; it
# is built in a temporary folder and renamed into place only once complete, so a build that
# was interrupted is never taken for a finished one, and a second run reuses what is there.
# Only what the game needs is built: no shared libraries, programs, tests or documents.
set -euo pipefail
cd "$(dirname "$0")/../.."

CACHE=${DEADHAUL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/deadhaul-web}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
((JOBS > 4)) && JOBS=4
mkdir -p "$CACHE/sources" "$CACHE/libs" "$CACHE/tmp"
CACHE=$(cd "$CACHE" && pwd)
# One run at a time per cache (two work trees may share it).
exec 9>"$CACHE/.lock"
flock 9

log() { echo "web libs: $*" >&2; }
die() { echo "web libs: $*" >&2; exit 1; }

command -v emcc >/dev/null || die "emcc not found (Debian's emscripten package)"
command -v dpkg-source >/dev/null || die "dpkg-source not found (Debian's dpkg-dev package)"
EMCC_VERSION=$(emcc --version | head -1)
# Optimised like the game, and the same for every library.
CFLAGS_WEB="-O2"
# emcc is a Python program; the system's Python starts faster than a version manager's shim.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

# --- Debian source packages, without touching the machine's apt setup -----------------------

APT_DIR=$CACHE/apt
apt_opts() {
  echo "-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts=$APT_DIR/sources.list.d" \
       "-o Dir::State::Lists=$APT_DIR/lists -o Dir::Cache=$APT_DIR/cache" \
       "-o Debug::NoLocking=1"
  # As root, apt would hand the download to its own user, who may not write in this cache.
  [ "$(id -u)" -ne 0 ] || echo "-o APT::Sandbox::User=root"
}

# A deb-src twin of the machine's own Debian source list (its mirrors, read now, never copied
# into the repository), and package lists of its own.
apt_ready() {
  [ -n "${APT_READY:-}" ] && return 0
  mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local found=0 f
  : > "$APT_DIR/sources.list.d/deb-src.sources.tmp"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qi '^URIs:.*debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >> "$APT_DIR/sources.list.d/deb-src.sources.tmp"
    echo >> "$APT_DIR/sources.list.d/deb-src.sources.tmp"
    found=1
  done
  if ((found == 0)) && [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' \
      > "$APT_DIR/sources.list.d/deb-src.list"
    [ -s "$APT_DIR/sources.list.d/deb-src.list" ] && found=1
  fi
  ((found)) || die "no Debian package source found in /etc/apt to derive a source entry from"
  if [ -s "$APT_DIR/sources.list.d/deb-src.sources.tmp" ]; then
    mv "$APT_DIR/sources.list.d/deb-src.sources.tmp" "$APT_DIR/sources.list.d/deb-src.sources"
  else
    rm -f "$APT_DIR/sources.list.d/deb-src.sources.tmp"
  fi
  # shellcheck disable=SC2046
  if ! apt-get $(apt_opts) update -qq >&2; then
    # Offline, the lists of the last run still name the versions the cache was built from.
    compgen -G "$APT_DIR/lists/*Sources*" >/dev/null ||
      die "apt-get update of the source lists failed"
    log "the mirrors did not answer; using the source lists of the last run"
  fi
  APT_READY=1
}

# The newest version of a source package the mirrors offer.
src_version() {
  apt_ready
  local v best=""
  # shellcheck disable=SC2046
  for v in $(apt-cache $(apt_opts) showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  echo "$best"
}

# Unpacks source package $1 (version $2, Debian's patches applied) into folder $3.
unpack_source() {
  local pkg=$1 version=$2 into=$3 dl=$CACHE/sources/$1_$2
  if [ ! -f "$dl/.complete" ]; then
    apt_ready
    rm -rf "$dl" && mkdir -p "$dl"
    # shellcheck disable=SC2046
    (cd "$dl" && apt-get $(apt_opts) -qq source --download-only "$pkg=$version" >/dev/null) ||
      die "cannot download the source of $pkg $version"
    touch "$dl/.complete"
  fi
  local dsc
  dsc=$(ls "$dl"/*.dsc | head -1)
  dpkg-source --no-check -x "$dsc" "$into" >/dev/null || die "cannot unpack $dsc"
}

# Compiles the given sources (in parallel) into the static library $1 with the flags in $CF.
compile_archive() {
  local archive=$1
  shift
  local objs=$WORK/objs/$(basename "$archive" .a)
  mkdir -p "$objs" "$(dirname "$archive")"
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c '
      src="$1"; o="$2/$(printf %s "$src" | tr "/" "_").o"
      case "$src" in *.c) exec emcc $3 -c "$src" -o "$o" ;; *) exec em++ $3 -c "$src" -o "$o" ;; esac
    ' _ {} "$objs" "$CF" || die "compiling $(basename "$archive") failed"
  emar rcs "$archive" "$objs"/*.o
}

# --- Recipes: each builds from source folder $SRC into prefix $OUT (include/, lib/) ----------

recipe_sdl2() {
  emcmake cmake -S "$SRC" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$CFLAGS_WEB" -DCMAKE_INSTALL_PREFIX="$OUT" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_CCACHE=OFF >/dev/null
  cmake --build "$WORK/build" -j "$JOBS" >/dev/null
  cmake --install "$WORK/build" >/dev/null
  # The game includes <SDL2/SDL.h>; the install already lays its headers out so.
  [ -f "$OUT/include/SDL2/SDL.h" ] && [ -f "$OUT/include/SDL2/SDL_config.h" ]
}

recipe_freetype() {
  emcmake cmake -S "$SRC" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$CFLAGS_WEB" -DCMAKE_INSTALL_PREFIX="$OUT" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$WORK/build" -j "$JOBS" >/dev/null
  cmake --install "$WORK/build" >/dev/null
  [ -f "$OUT/include/freetype2/ft2build.h" ]
}

# SDL2_ttf is one C file over SDL2 and FreeType (no HarfBuzz: the game sets Latin text).
recipe_sdl2_ttf() {
  mkdir -p "$OUT/include/SDL2"
  # Its header includes "SDL.h" from its own folder; Emscripten's SDL 1 headers would answer
  # otherwise.
  cp "$LIB_sdl2/include/SDL2/"*.h "$SRC/SDL_ttf.h" "$OUT/include/SDL2/"
  CF="$CFLAGS_WEB -I$LIB_sdl2/include/SDL2 -I$LIB_freetype/include/freetype2 -DTTF_USE_HARFBUZZ=0"
  compile_archive "$OUT/lib/libSDL2_ttf.a" "$SRC/SDL_ttf.c"
}

# Only the three libraries the engine links, each from Bullet's own one-file build of it.
recipe_bullet() {
  mkdir -p "$OUT/include/bullet"
  (cd "$SRC/src" && find . -name '*.h' \( -path './BulletCollision/*' -o -path './BulletDynamics/*' \
     -o -path './LinearMath/*' -o -name 'btBullet*Common.h' \) -print0 |
     xargs -0 cp --parents -t "$OUT/include/bullet")
  local part
  for part in LinearMath BulletCollision BulletDynamics; do
    CF="$CFLAGS_WEB -DNDEBUG -I$SRC/src"
    compile_archive "$OUT/lib/lib$part.a" "$SRC/src/bt${part}All.cpp"
  done
}

# Asserts stay on, as in Debian's own build of it.
recipe_box2d() {
  mkdir -p "$OUT/include"
  cp -r "$SRC/include/box2d" "$OUT/include/"
  CF="$CFLAGS_WEB -std=c++11 -I$SRC/include -I$SRC/src"
  mapfile -t files < <(find "$SRC/src" -name '*.cpp' | sort)
  compile_archive "$OUT/lib/libbox2d.a" "${files[@]}"
}

recipe_recast() {
  mkdir -p "$OUT/include/recastnavigation"
  local part files
  for part in Recast Detour DetourCrowd; do
    cp "$SRC/$part/Include/"*.h "$OUT/include/recastnavigation/"
  done
  for part in Recast Detour DetourCrowd; do
    CF="$CFLAGS_WEB -DNDEBUG -I$OUT/include/recastnavigation"
    mapfile -t files < <(ls "$SRC/$part/Source/"*.cpp)
    compile_archive "$OUT/lib/lib$part.a" "${files[@]}"
  done
}

# libcrypto alone, with only what the save needs (AES-256-CBC, SHA-1, PBKDF2, Base64) and the
# code paths every EVP call walks; no assembly, threads, sockets, engines or modules.
recipe_openssl() {
  local off=(
    no-asm no-threads no-shared no-dso no-engine no-async no-sock no-tests no-ui-console
    no-afalgeng no-autoload-config no-module no-legacy no-deprecated no-ssl no-tls no-dtls
    no-srtp no-comp no-ct no-ocsp no-cms no-ts no-srp no-psk no-rfc3779 no-cmp no-ec no-ec2m
    no-sm2 no-dh no-dsa no-aria no-bf no-blake2 no-camellia no-cast no-chacha no-cmac no-des
    no-idea no-md4 no-mdc2 no-ocb no-poly1305 no-rc2 no-rc4 no-rmd160 no-scrypt no-seed
    no-siphash no-siv no-sm3 no-sm4 no-whirlpool no-gost no-multiblock no-nextprotoneg
    no-padlockeng no-loadereng no-capieng no-filenames no-err no-secure-memory no-ssl-trace
    no-weak-ssl-ciphers no-egd no-uplink no-pinshared no-cached-fetch no-posix-io
  )
  (cd "$SRC" &&
   CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 --prefix="$OUT" --libdir=lib \
     "${off[@]}" $CFLAGS_WEB >/dev/null &&
   make -j "$JOBS" build_generated >/dev/null &&
   make -j "$JOBS" libcrypto.a >/dev/null) || return 1
  cp "$SRC/libcrypto.a" "$OUT/lib/"
  mkdir -p "$OUT/include"
  cp -r "$SRC/include/openssl" "$OUT/include/"
}

# The header-only libraries the native build takes from Debian's -dev packages, copied as they
# are, and stb's PNG writer compiled from its header (the screenshot code calls it).
recipe_headers() {
  local d
  for d in glm nlohmann tweeny stb CLI; do
    [ -d "/usr/include/$d" ] || return 1
    cp -r "/usr/include/$d" "$OUT/include/"
  done

  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' > "$WORK/stb.c"
  CF="$CFLAGS_WEB -I$OUT/include/stb"
  compile_archive "$OUT/lib/libstb_image_write.a" "$WORK/stb.c"
}

# --- Driver ------------------------------------------------------------------------------------

# Builds library $1 from source package $2 (or, for "-", from the installed headers) against
# the libraries named after it, unless a finished build of the same version, recipe and
# dependencies is cached; sets LIB_$1 to its prefix.
lib() {
  local name=$1 pkg=$2 version key dir dep deps=""
  # What it compiles against is part of it.
  for dep in "${@:3}"; do var=LIB_$dep; deps+=" ${!var}"; done
  if [ "$pkg" = - ]; then
    version=$(dpkg-query -W -f='${Version} ' libglm-dev nlohmann-json3-dev libtweeny-dev libstb-dev \
              libcli11-dev 2>/dev/null) ||
      die "the header packages are missing (run scripts/setup.sh)"
  else
    version=$(src_version "$pkg")
  fi
  [ -n "$version" ] || die "no source package $pkg on the mirrors"
  key=$( { echo "$version $EMCC_VERSION $CFLAGS_WEB$deps"; declare -f "recipe_$name" compile_archive; } |
         sha256sum | cut -c1-12)
  dir=$CACHE/libs/$name-$key
  if [ -d "$dir" ]; then
    log "$name: cached"
  else
    log "$name ${version% }: building"
    local start=$SECONDS
    WORK=$(mktemp -d "$CACHE/tmp/$name.XXXXXX")
    SRC=$WORK/src OUT=$WORK/out
    [ "$pkg" = - ] || unpack_source "$pkg" "$version" "$SRC"
    mkdir -p "$OUT/lib" "$OUT/include"
    ( set -e; "recipe_$name" ) || die "$name did not build (its build folder is $WORK)"
    mv "$OUT" "$dir"
    rm -rf "$WORK"
    log "$name: built in $((SECONDS - start)) s"
  fi
  printf -v "LIB_$name" '%s' "$dir"
}

# Leftovers of interrupted builds (a finished one has been renamed out of tmp/).
rm -rf "${CACHE:?}/tmp/"*

lib headers -
lib sdl2 libsdl2
lib freetype freetype
lib sdl2_ttf libsdl2-ttf sdl2 freetype
lib bullet bullet
lib box2d box2d
lib recast recastnavigation
lib openssl openssl

# What the web build links, in link order; written whole, then renamed into place.
out=$CACHE/web-libs.cmake
{
  echo "# Written by scripts/web/libs.sh: the libraries of the web build."
  echo "set(WEB_LIB_INCLUDES"
  for n in headers headers/include/stb sdl2 freetype sdl2_ttf bullet bullet/include/bullet box2d \
           recast recast/include/recastnavigation openssl; do
    base=${n%%/*}; var=LIB_$base; rest=${n#"$base"}
    [ -n "$rest" ] && echo "  ${!var}$rest" || echo "  ${!var}/include"
  done
  echo ")"
  echo "set(WEB_LIBS"
  for a in "$LIB_sdl2_ttf/lib/libSDL2_ttf.a" "$LIB_freetype/lib/libfreetype.a" \
           "$LIB_sdl2/lib/libSDL2.a" "$LIB_bullet/lib/libBulletDynamics.a" \
           "$LIB_bullet/lib/libBulletCollision.a" "$LIB_bullet/lib/libLinearMath.a" \
           "$LIB_box2d/lib/libbox2d.a" "$LIB_recast/lib/libDetourCrowd.a" \
           "$LIB_recast/lib/libDetour.a" "$LIB_recast/lib/libRecast.a" \
           "$LIB_openssl/lib/libcrypto.a" "$LIB_headers/lib/libstb_image_write.a"; do
    [ -f "$a" ] || die "$a is missing from the cache"
    echo "  $a"
  done
  echo ")"
} > "$out.tmp"
mv "$out.tmp" "$out"
log "libraries ready in $CACHE"
echo "$out"
