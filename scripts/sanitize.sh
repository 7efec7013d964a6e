#!/usr/bin/env bash
# Builds Deadhaul with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (with
# the float-to-int and float-division checks GCC leaves out of -fsanitize=undefined) into
# build-sanitize/, then runs every test and a few headless bot runs there. Any report fails.
#   bash scripts/sanitize.sh            # build, all tests, bot runs
#   bash scripts/sanitize.sh -R Save    # extra arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh >/dev/null  # the packages; the normal build is cheap when up to date

flags="-fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero"
flags+=" -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 6)) && jobs=6
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-sanitize -j "$jobs"

# Leaks inside the system's D-Bus and GL libraries at exit are theirs; the list names only
# third-party libraries, so a leak of ours still fails.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

ctest --test-dir build-sanitize --output-on-failure -j "$jobs" "$@"

# Whole runs played by the bot, headless, each in its own data directory: a level-1 run from
# start to the menu per seed, three runs from the menu with buying in between, and a run given
# up through the pause panel.
data=$(mktemp -d /tmp/deadhaul-sanitize-XXXXXX)
trap 'rm -rf "$data"' EXIT
game=build-sanitize/deadhaul
for seed in 1 2 3 4; do
  echo "sanitize: headless bot run, seed $seed"
  "$game" --headless --autoplay --seed "$seed" \
    --data-dir "$data/$seed" --report "$data/report-$seed.json" >/dev/null
done
echo "sanitize: headless bot, three runs from the menu"
"$game" --headless --autoplay --scene menu --runs 3 --seed 6 --data-dir "$data/runs" >/dev/null
echo "sanitize: headless bot gives up at 30 s"
"$game" --headless --autoplay --give-up-at 30 --seed 7 --data-dir "$data/give-up" >/dev/null
echo "sanitize: headless menu start and save commands"
"$game" --headless --scene menu --seconds 5 --seed 5 --data-dir "$data/menu" >/dev/null
"$game" save show --data-dir "$data/menu" >/dev/null
echo "sanitize: all clean"
