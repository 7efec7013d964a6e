#!/usr/bin/env bash
# Fuzzes one target with libFuzzer (clang from Debian) for SECONDS:
#   bash scripts/fuzz.sh save_file|save_root|save_commit|content SECONDS
# Targets: save_file (bytes as the stored save), save_root (a save's decrypted JSON, loaded into
# the progress record), save_commit (a save's decrypted JSON, loaded and every save group
# committed over it), content (any content file). The build goes to build-fuzz/, with
# AddressSanitizer and UndefinedBehaviorSanitizer; the seed corpus is tests/data/fuzz/TARGET/
# and the inputs found on the way are kept in build-fuzz/corpus/TARGET/. A crash is copied
# into tests/data/fuzz/TARGET/regressions/, which the normal test run replays: commit it
# with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-}
seconds=${2:-60}
case "$target" in
  save_file | save_root | save_commit | content) ;;
  *)
    echo "usage: bash scripts/fuzz.sh save_file|save_root|save_commit|content SECONDS" >&2
    exit 2
    ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number" >&2; exit 2; }

# clang and its sanitizer runtimes, only when missing.
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
bash scripts/setup.sh >/dev/null  # the project's own packages

flags="-fsanitize=fuzzer-no-link,address,undefined,float-divide-by-zero -fno-sanitize-recover=all"
flags+=" -fno-omit-frame-pointer -g -O1"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 6)) && jobs=6
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DDEADHAUL_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j "$jobs" --target "fuzz_$target"

seeds=tests/data/fuzz/$target
work=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$work" "$findings"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
"build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=70000 \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" \
  "$work" "$seeds/corpus" "$seeds/regressions" || status=$?

shopt -s nullglob
found=("$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-*)
for f in "${found[@]}"; do
  cp "$f" "$seeds/regressions/$(basename "$f")"
  echo "fuzz: kept $f as $seeds/regressions/$(basename "$f") (the normal tests replay it)"
  rm -f "$f"
done
exit "$status"
