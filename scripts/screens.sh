#!/usr/bin/env bash
# A picture of every screen of the game, for the README's gallery, into docs/screens/.
#
#   bash scripts/screens.sh [--no-build] [--out DIR] [NAME...]
#
# Each picture is taken at a moment of the game's state (--screenshot-at: the card offer open,
# the boss near, the result panel up, ...), which the game reaches at full speed without
# drawing and then draws exactly as a player would see it; nothing here knows where anything
# sits on screen, so the pictures follow the layout as it changes. The runs start from saves
# made for them (a new one, or one at a level) in a throwaway folder, with fixed seeds, so the
# same program gives the same pictures. A moment that depends on how a run goes (a lost run)
# tries a few seeds in turn. NAMEs take only those pictures. Without a display it runs under
# Xvfb, or SDL's offscreen driver where there is no Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

out=$here/docs/screens
build=1
only=()
while (($#)); do
  case "$1" in
    --no-build) build=0 ;;
    --out) [ $# -ge 2 ] || { echo "screens: --out needs a folder" >&2; exit 2; }
           out=$(realpath -m -- "$2"); shift ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "screens: unknown option $1" >&2; exit 2 ;;
    *) only+=("$1") ;;
  esac
  shift
done
[ -z "${DEADHAUL:-}" ] || DEADHAUL=$(realpath -- "$DEADHAUL")
cd "$here"

if [ -z "${DISPLAY:-}" ] && [ -z "${SCREENS_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  # One X server for every picture.
  args=()
  ((build)) || args+=(--no-build)
  exec env SCREENS_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$0" "${args[@]}" --out "$out" "${only[@]}"
fi
if [ -z "${DISPLAY:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi

# DEADHAUL=/path/to/deadhaul takes the pictures with another build of the program.
if [ -n "${DEADHAUL:-}" ]; then
  game=$DEADHAUL
else
  ((build)) && bash scripts/setup.sh --target deadhaul
  game=$PWD/build/deadhaul
fi
[ -x "$game" ] || { echo "screens: no $game; build it with bash scripts/setup.sh" >&2; exit 1; }
mkdir -p "$out"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/deadhaul-screens.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The saves the pictures start from: a first start, and players at levels 2 and 3 (at level 3
# every menu tab is open).
mkdir -p "$scratch/new"
for level in 2 3; do
  "$game" save level "$level" --data-dir "$scratch/level$level" >/dev/null
done

failed=()
taken=0
started=$SECONDS

# shot NAME SAVE SEEDS ARGS...: the picture NAME from a copy of SAVE (new, level2 or level3),
# with the first of SEEDS (a space-separated list) whose run comes to the moment.
known=()
shot() {
  local name=$1 save=$2 seeds=$3
  shift 3
  known+=("$name")
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then return 0; fi
  local seed log=$scratch/$name.log
  for seed in $seeds; do
    rm -rf "$scratch/play"
    cp -r "$scratch/$save" "$scratch/play"
    if "$game" --seed "$seed" --data-dir "$scratch/play" --screenshot "$out/$name.png" "$@" \
        >"$log" 2>&1; then
      echo "screens: $name.png ($(grep -o 'came at frame [0-9]*' "$log" || echo 'drawn'), seed $seed)"
      taken=$((taken + 1))
      return 0
    fi
  done
  echo "screens: $name.png not taken (seeds $seeds):" >&2
  tail -n 3 "$log" >&2
  failed+=("$name")
}

# The menu's tabs, and the first start with its guide and the locked tabs.
shot first-start new 1 --menu-tab home --screenshot-at menu+1
shot home level3 1 --menu-tab home --screenshot-at menu+1
shot garage level3 1 --menu-tab garage --screenshot-at menu+1
shot upgrades level3 1 --menu-tab tree --screenshot-at menu+1
shot settings level3 1 --menu-tab settings --screenshot-at menu+1
# A level-1 run as the bot plays it: the drive, the puzzle waiting for its tap and its balls
# falling, the card offer, a wave announced as it comes, a wave fight, the boss of the last
# wave, the won run's panel.
shot drive new 1 --scene run --screenshot-at drive+4
shot puzzle new 1 --scene run --screenshot-at puzzle+1
shot puzzle-drop new 1 --autoplay --screenshot-at drop+1
shot offer new 1 --autoplay --screenshot-at offer+0.5
shot wave new 1 --autoplay --screenshot-at fight+1
shot fight new 1 --autoplay --screenshot-at fight+12
shot boss new 1 --autoplay --screenshot-at boss+0.5
shot win new 1 --autoplay --screenshot-at win+1.5
# The pause panel, giving up, a run lost at level 2, and the transition from the menu's Play.
shot pause new 1 --scene run --pause-at 6 --screenshot-at paused+0.5
shot give-up new 1 --scene run --give-up-at 6 --screenshot-at give-up+1.5
shot loss level2 "1 2 3 4 5 6 7 8 9 10 11 12" --autoplay --screenshot-at loss+1.5
shot transition level3 1 --autoplay --runs 1 --screenshot-at transition --draw-frames 1

for name in "${only[@]}"; do
  [[ " ${known[*]} " == *" $name "* ]] || { echo "screens: no picture is named $name (${known[*]})" >&2; failed+=("$name"); }
done
echo "screens: $taken pictures in $out in $((SECONDS - started)) s"
if ((${#failed[@]})); then
  echo "screens: not taken: ${failed[*]}" >&2
  exit 1
fi
